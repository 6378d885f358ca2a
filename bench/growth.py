#!/usr/bin/env python3
"""Growth of tessel-import on documents that repeat one construct N times.

Each case writes a small service description (or a few files) in which one
construct stands N times, imports it with N and with 4*N, and prints the
CPU time and peak memory of both runs and their ratio. A linear path grows
about 4 times; a quadratic one 16 times. A case that ends with an error is
shown with its message (the limits refuse some constructs at 4*N). With
--base, a second build (a folder holding cli/tessel-import) imports the same
files in turn, and its CPU times stand beside. With --instructions, the
instructions of both imports are counted too (perf, else valgrind): on a
shared machine their ratio says more than the times'.

    bench/growth.py [--build DIR] [--base DIR] [--n N] [--runs R] [--cases a,b,...]
                    [--timeout S] [--instructions] [--keep DIR]
    bench/growth.py --write CASE N DIR     # only write the files of one case
    bench/growth.py --bytes B [--build DIR] [--cases a,b,...]

With --bytes, each case is written once, about B bytes large, and imported;
the table shows its peak memory against the import's limit (MEMORY_PER_BYTE
times the bytes read plus 64 MiB), whether it imported or was refused.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import bench  # noqa: E402  (the launcher that reports CPU time and peak memory)

TNS = "urn:growth"
MEMORY_PER_BYTE = 16  # importer/MemoryBudget.h, MemoryPerByteRead
XS = "http://www.w3.org/2001/XMLSchema"


def schema(body, extra=""):
    return ('<xs:schema xmlns:xs="%s" xmlns:tns="%s" targetNamespace="%s"%s>%s</xs:schema>'
            % (XS, TNS, TNS, extra, body))


def wsdl(types_body="", rest=None, extra=""):
    """A description with these schemas; a service with one operation unless REST is given."""
    if rest is None:
        rest = service(["Op"])
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<definitions xmlns="http://schemas.xmlsoap.org/wsdl/" '
            'xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" xmlns:xs="%s" '
            'xmlns:tns="%s" targetNamespace="%s"%s><types>%s</types>%s</definitions>\n'
            % (XS, TNS, TNS, extra, types_body, rest))


def service(ops, port="P", name="S"):
    """Messages, a port type, a binding and a service with the given operation names."""
    msgs = "".join('<message name="M%d"><part name="p" type="xs:string"/></message>' % i
                   for i in range(len(ops)))
    pt = "".join('<operation name="%s"><input message="tns:M%d"/></operation>' % (o, i)
                 for i, o in enumerate(ops))
    bd = "".join('<operation name="%s"><soap:operation soapAction="a%d"/>'
                 '<input><soap:body use="literal"/></input></operation>' % (o, i)
                 for i, o in enumerate(ops))
    return (msgs + '<portType name="PT">%s</portType>' % pt +
            '<binding name="B" type="tns:PT"><soap:binding style="rpc" '
            'transport="http://schemas.xmlsoap.org/soap/http"/>%s</binding>' % bd +
            '<service name="%s"><port name="%s" binding="tns:B">'
            '<soap:address location="http://localhost/x"/></port></service>' % (name, port))


def one(text, name="in.wsdl"):
    return name, {name: text}


def rep(fmt, n):
    return "".join(fmt % {"i": i} for i in range(n))


# ---- the four paths that were quadratic -------------------------------------------------

def ref_attributes(n):
    """40 element references to one global element that carries N attributes."""
    attrs = rep(' a%(i)d="v"', n)
    refs = rep('<xs:element ref="tns:E"/>', 40)
    return one(wsdl(schema('<xs:element name="E" type="xs:string"%s/>'
                           '<xs:complexType name="T"><xs:sequence>%s</xs:sequence></xs:complexType>'
                           % (attrs, refs))))


def top_level_refs(n):
    """N global elements and N top-level references to them."""
    return one(wsdl(schema(rep('<xs:element name="E%(i)d" type="xs:string"/>', n) +
                           rep('<xs:element ref="tns:E%(i)d"/>', n))))


def wsdl_import_messages(n):
    """A description that imports (definitions-level) one with N messages."""
    other = wsdl("", rep('<message name="X%(i)d"><part name="p" type="xs:string"/></message>', n))
    root = ('<?xml version="1.0"?><definitions xmlns="http://schemas.xmlsoap.org/wsdl/" '
            'xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" xmlns:xs="%s" xmlns:tns="%s" '
            'targetNamespace="%s"><import namespace="%s" location="other.wsdl"/>%s</definitions>'
            % (XS, TNS, TNS, TNS, service(["Op"])))
    return "in.wsdl", {"in.wsdl": root, "other.wsdl": other}


def same_field_names(n):
    """One complex type with N fields of the same name."""
    return one(wsdl(schema('<xs:complexType name="T"><xs:sequence>%s</xs:sequence></xs:complexType>'
                           % rep('<xs:element name="F" type="xs:string"/>', n))))


def same_type_names(n):
    """N complex types of the same name."""
    return one(wsdl(schema(rep('<xs:complexType name="T"><xs:sequence>'
                               '<xs:element name="F" type="xs:string"/></xs:sequence>'
                               '</xs:complexType>', n))))


# ---- other constructs, repeated ---------------------------------------------------------

def complex_types(n):
    """N complex types, each with a member of the next type."""
    return one(wsdl(schema(rep('<xs:complexType name="T%(i)d"><xs:sequence>'
                               '<xs:element name="F" type="tns:T%(i)d"/></xs:sequence>'
                               '</xs:complexType>', n))))


def plain_types(n):
    """N complex types as ordinary schemas have them: a few elements of built-in types and an attribute."""
    return one(wsdl(schema(rep('<xs:complexType name="T%(i)d"><xs:sequence>'
                               '<xs:element name="Name" type="xs:string"/>'
                               '<xs:element name="Count" type="xs:int" minOccurs="0"/>'
                               '<xs:element name="When" type="xs:dateTime"/>'
                               '<xs:element name="Amount" type="xs:decimal" maxOccurs="unbounded"/>'
                               '</xs:sequence><xs:attribute name="id" type="xs:string"/>'
                               '</xs:complexType>', n))))


def global_elements(n):
    """N global elements of N complex types."""
    return one(wsdl(schema(rep('<xs:element name="E%(i)d" type="tns:T%(i)d"/>'
                               '<xs:complexType name="T%(i)d"><xs:sequence>'
                               '<xs:element name="F" type="xs:string"/></xs:sequence>'
                               '</xs:complexType>', n))))


def anonymous_types(n):
    """N global elements that declare their complex type inline."""
    return one(wsdl(schema(rep('<xs:element name="E%(i)d"><xs:complexType><xs:sequence>'
                               '<xs:element name="F" type="xs:int"/></xs:sequence>'
                               '</xs:complexType></xs:element>', n))))


def member_refs(n):
    """One complex type whose N members refer to N global elements."""
    return one(wsdl(schema(rep('<xs:element name="E%(i)d" type="xs:string"/>', n) +
                           '<xs:complexType name="T"><xs:sequence>%s</xs:sequence></xs:complexType>'
                           % rep('<xs:element ref="tns:E%(i)d"/>', n))))


def attributes(n):
    """One complex type with N attributes."""
    return one(wsdl(schema('<xs:complexType name="T"><xs:sequence/>%s</xs:complexType>'
                           % rep('<xs:attribute name="a%(i)d" type="xs:int"/>', n))))


def fields(n):
    """One complex type with N distinct fields."""
    return one(wsdl(schema('<xs:complexType name="T"><xs:sequence>%s</xs:sequence></xs:complexType>'
                           % rep('<xs:element name="F%(i)d" type="xs:string"/>', n))))


def simple_types(n):
    """N simple types with an enumeration each, used by N elements."""
    return one(wsdl(schema(rep('<xs:simpleType name="S%(i)d"><xs:restriction base="xs:string">'
                               '<xs:enumeration value="x"/></xs:restriction></xs:simpleType>'
                               '<xs:element name="E%(i)d" type="tns:S%(i)d"/>', n))))


def enumerations(n):
    """One simple type with N enumeration values."""
    return one(wsdl(schema('<xs:simpleType name="S"><xs:restriction base="xs:string">%s'
                           '</xs:restriction></xs:simpleType>'
                           % rep('<xs:enumeration value="v%(i)d"/>', n))))


def derivation_chain(n):
    """N complex types, each extending the one declared after it."""
    return one(wsdl(schema("".join('<xs:complexType name="T%d"><xs:complexContent>'
                                   '<xs:extension base="tns:T%d"><xs:sequence>'
                                   '<xs:element name="F%d" type="xs:int"/></xs:sequence>'
                                   '</xs:extension></xs:complexContent></xs:complexType>'
                                   % (i, i + 1, i) for i in range(n)) +
                           '<xs:complexType name="T%d"><xs:sequence/></xs:complexType>' % n)))


def arrays(n):
    """N array wrapper types."""
    return one(wsdl(schema(rep('<xs:complexType name="A%(i)d"><xs:sequence>'
                               '<xs:element name="I" type="xs:int" maxOccurs="unbounded"/>'
                               '</xs:sequence></xs:complexType>'
                               '<xs:complexType name="H%(i)d"><xs:sequence>'
                               '<xs:element name="L" type="tns:A%(i)d"/></xs:sequence>'
                               '</xs:complexType>', n))))


def attribute_groups(n):
    """N attribute groups, each referenced by a complex type."""
    return one(wsdl(schema(rep('<xs:attributeGroup name="G%(i)d"><xs:attribute name="a" '
                               'type="xs:int"/></xs:attributeGroup>'
                               '<xs:complexType name="T%(i)d"><xs:sequence/>'
                               '<xs:attributeGroup ref="G%(i)d"/></xs:complexType>', n))))


def groups(n):
    """N model groups, each referenced by a complex type."""
    return one(wsdl(schema(rep('<xs:group name="G%(i)d"><xs:sequence><xs:element name="e" '
                               'type="xs:int"/></xs:sequence></xs:group>'
                               '<xs:complexType name="T%(i)d"><xs:sequence>'
                               '<xs:group ref="tns:G%(i)d"/></xs:sequence></xs:complexType>', n))))


def namespaces(n):
    """N schemas of N target namespaces, each importing the one before."""
    body = "".join('<xs:schema xmlns:xs="%s" xmlns:t="urn:ns%d" targetNamespace="urn:ns%d">'
                   '%s<xs:complexType name="T%d"><xs:sequence><xs:element name="F" '
                   'type="xs:int"/></xs:sequence></xs:complexType></xs:schema>'
                   % (XS, i, i, '<xs:import namespace="urn:ns%d"/>' % (i - 1) if i else "", i)
                   for i in range(n))
    return one(wsdl(body))


def namespace_declarations(n):
    """A schema that declares N namespace prefixes."""
    decls = rep(' xmlns:p%(i)d="urn:p%(i)d"', n)
    return one(wsdl(schema('<xs:complexType name="T"><xs:sequence/></xs:complexType>', decls)))


def operations(n):
    """One port with N operations."""
    return one(wsdl("", service(["Op%d" % i for i in range(n)])))


def same_operation_names(n):
    """One port with N operations of the same name."""
    return one(wsdl("", service(["Op"] * n)))


def parameters(n):
    """One operation with N parameters of the same name."""
    parts = rep('<part name="p" type="xs:string"/>', n)
    rest = ('<message name="M">%s</message><portType name="PT"><operation name="Op">'
            '<input message="tns:M"/></operation></portType>'
            '<binding name="B" type="tns:PT"><soap:binding style="rpc" '
            'transport="http://schemas.xmlsoap.org/soap/http"/><operation name="Op">'
            '<soap:operation soapAction="a"/><input><soap:body use="literal"/></input>'
            '</operation></binding><service name="S"><port name="P" binding="tns:B">'
            '<soap:address location="http://localhost/x"/></port></service>' % parts)
    return one(wsdl("", rest))


def services(n):
    """N services whose ports all have the same name."""
    one_service = service(["Op"])
    head, svc = one_service.split("<service", 1)
    return one(wsdl("", head + rep('<service name="S%(i)d"><port name="P" binding="tns:B">'
                                   '<soap:address location="http://localhost/x"/></port>'
                                   '</service>', n)))


def headers(n):
    """One operation with N SOAP headers."""
    msgs = rep('<message name="H%(i)d"><part name="h" type="xs:string"/></message>', n)
    hdrs = rep('<soap:header message="tns:H%(i)d" part="h" use="literal"/>', n)
    rest = (msgs + '<message name="M"><part name="p" type="xs:string"/></message>'
            '<portType name="PT"><operation name="Op"><input message="tns:M"/></operation>'
            '</portType><binding name="B" type="tns:PT"><soap:binding style="rpc" '
            'transport="http://schemas.xmlsoap.org/soap/http"/><operation name="Op">'
            '<soap:operation soapAction="a"/><input><soap:body use="literal"/>%s</input>'
            '</operation></binding><service name="S"><port name="P" binding="tns:B">'
            '<soap:address location="http://localhost/x"/></port></service>' % hdrs)
    return one(wsdl("", rest))


def overloaded_operations(n):
    """N operations of one name, told apart by their input names, bound in reverse order."""
    ops = rep('<operation name="Op"><input name="i%(i)d" message="tns:M"/></operation>', n)
    bound = "".join('<operation name="Op"><soap:operation soapAction="a%d"/><input name="i%d">'
                    '<soap:body use="literal"/></input></operation>' % (i, i) for i in reversed(range(n)))
    rest = ('<message name="M"/><portType name="PT">%s</portType><binding name="B" type="tns:PT">'
            '<soap:binding transport="http://schemas.xmlsoap.org/soap/http"/>%s</binding>'
            '<service name="S"><port name="P" binding="tns:B">'
            '<soap:address location="http://localhost/x"/></port></service>' % (ops, bound))
    return one(wsdl("", rest))


def headers_per_operation(n):
    """N operations with a SOAP header each: N header properties."""
    msgs = rep('<message name="H%(i)d"><part name="h" type="xs:string"/></message>', n)
    pt = rep('<operation name="Op%(i)d"><input message="tns:M"/></operation>', n)
    bd = rep('<operation name="Op%(i)d"><soap:operation soapAction="a"/><input>'
             '<soap:body use="literal"/><soap:header message="tns:H%(i)d" part="h" use="literal"/>'
             '</input></operation>', n)
    rest = (msgs + '<message name="M"/><portType name="PT">%s</portType><binding name="B" '
            'type="tns:PT"><soap:binding transport="http://schemas.xmlsoap.org/soap/http"/>%s'
            '</binding><service name="S"><port name="P" binding="tns:B">'
            '<soap:address location="http://localhost/x"/></port></service>' % (pt, bd))
    return one(wsdl("", rest))


def bindings_without_service(n):
    """N SOAP bindings of N port types, and no service: an interface each."""
    pts = rep('<portType name="PT%(i)d"><operation name="Op"/></portType>', n)
    bds = rep('<binding name="B%(i)d" type="tns:PT%(i)d"><soap:binding '
              'transport="http://schemas.xmlsoap.org/soap/http"/></binding>', n)
    return one(wsdl("", pts + bds))


def ports_without_binding(n):
    """N services whose ports name bindings that are not there, and one port type."""
    return one(wsdl("", '<portType name="PT"><operation name="Op"/></portType>' +
                    rep('<service name="S%(i)d"><port name="P%(i)d" binding="tns:Missing%(i)d">'
                        '<soap:address location="x"/></port></service>', n)))


def warnings(n):
    """N complex types with a choice each (a warning each)."""
    return one(wsdl(schema(rep('<xs:complexType name="T%(i)d"><xs:choice>'
                               '<xs:element name="a" type="xs:int"/></xs:choice>'
                               '</xs:complexType>', n))))


def unresolved_refs(n):
    """N references to elements that do not exist."""
    return one(wsdl(schema('<xs:complexType name="T"><xs:sequence>%s</xs:sequence></xs:complexType>'
                           % rep('<xs:element ref="tns:Missing%(i)d"/>', n))))


def schema_documents(n):
    """N schema files, each included by the root schema (N/10: at most 5000 documents)."""
    n = max(1, n // 10)
    files = {"s%d.xsd" % i: schema('<xs:complexType name="T%d"><xs:sequence><xs:element '
                                   'name="F" type="xs:int"/></xs:sequence></xs:complexType>' % i)
             for i in range(n)}
    files["in.wsdl"] = wsdl(schema(rep('<xs:include schemaLocation="s%(i)d.xsd"/>', n)))
    return "in.wsdl", files


def repeated_imports(n):
    """N/10 schema files, each included ten times by the root schema."""
    k = max(1, n // 10)
    files = {"s%d.xsd" % i: schema('<xs:complexType name="T%d"><xs:sequence/></xs:complexType>' % i)
             for i in range(k)}
    files["in.wsdl"] = wsdl(schema("".join('<xs:include schemaLocation="s%d.xsd"/>' % (i % k)
                                           for i in range(n))))
    return "in.wsdl", files


def schema_chain(n):
    """N/10 schema files, each including the next."""
    n = max(1, n // 10)
    files = {"s%d.xsd" % i: schema(('<xs:include schemaLocation="s%d.xsd"/>' % (i + 1)
                                    if i + 1 < n else "") +
                                   '<xs:complexType name="T%d"><xs:sequence/></xs:complexType>' % i)
             for i in range(n)}
    files["in.wsdl"] = wsdl(schema('<xs:include schemaLocation="s0.xsd"/>'))
    return "in.wsdl", files


def wsdl_imports(n):
    """N/10 descriptions imported at the definitions level, each with a message."""
    n = max(1, n // 10)
    files = {"d%d.wsdl" % i: wsdl("", '<message name="X%d"/>' % i) for i in range(n)}
    files["in.wsdl"] = ('<?xml version="1.0"?><definitions xmlns="http://schemas.xmlsoap.org/wsdl/" '
                        'xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" xmlns:xs="%s" '
                        'xmlns:tns="%s" targetNamespace="%s">%s%s</definitions>'
                        % (XS, TNS, TNS, rep('<import namespace="urn:x" location="d%(i)d.wsdl"/>', n),
                           service(["Op"])))
    return "in.wsdl", files


def comments(n):
    """N comments and processing instructions between declarations."""
    return one(wsdl(schema(rep('<!-- c --><?pi x?><xs:element name="E%(i)d" type="xs:int"/>', n))))


# ---- constructs that take more memory than their bytes -------------------------------------

def empty_elements(n):
    """N*100 empty elements <a/> (in a documentation element)."""
    return one(wsdl(schema('<xs:annotation><xs:documentation>%s</xs:documentation></xs:annotation>'
                           % ("<a/>" * (100 * n)))))


def text_between_elements(n):
    """N*100 empty elements with a character of text between each two."""
    return one(wsdl(schema('<xs:annotation><xs:documentation>%sx</xs:documentation></xs:annotation>'
                           % ("x<a/>" * (100 * n)))))


def dense_attributes(n):
    """One element with N*20 attributes."""
    return one(wsdl(schema('<xs:annotation %s/>' % "".join(' a%d=""' % i for i in range(20 * n)))))


def copied_attributes(n):
    """N references to one global element that carries 1000 attributes."""
    attrs = "".join(' a%d="v"' % i for i in range(1000))
    return one(wsdl(schema('<xs:element name="E" type="xs:string"%s/>'
                           '<xs:complexType name="T"><xs:sequence>%s</xs:sequence></xs:complexType>'
                           % (attrs, '<xs:element ref="tns:E"/>' * n))))


def copied_group_members(n):
    """N references to a group of 100 elements."""
    members = rep('<xs:element name="m%(i)d" type="xs:string"/>', 100)
    return one(wsdl(schema('<xs:group name="G"><xs:sequence>%s</xs:sequence></xs:group>%s'
                           % (members, rep('<xs:complexType name="T%(i)d"><xs:sequence>'
                                           '<xs:group ref="tns:G"/></xs:sequence></xs:complexType>', n)))))


def copied_attribute_group_members(n):
    """N references to an attribute group of 100 attributes."""
    members = rep('<xs:attribute name="a%(i)d" type="xs:string"/>', 100)
    return one(wsdl(schema('<xs:attributeGroup name="G">%s</xs:attributeGroup>%s'
                           % (members, rep('<xs:complexType name="T%(i)d"><xs:sequence/>'
                                           '<xs:attributeGroup ref="G"/></xs:complexType>', n)))))


def services_times_namespaces(n):
    """N/10 services and N/10 imported namespaces (each service registers every namespace)."""
    k = max(1, n // 10)
    imports = "".join('<xs:import namespace="urn:n%d"/>' % i for i in range(k))
    head, _ = service(["Op"]).split("<service", 1)
    return one(wsdl(schema(imports), head + rep('<service name="S%(i)d"><port name="P%(i)d" '
                                                'binding="tns:B"><soap:address location="x"/>'
                                                '</port></service>', k)))


def ports_times_operations(n):
    """N/10 services whose ports share one binding of N/10 operations."""
    k = max(1, n // 10)
    head, _ = service(["Op%d" % i for i in range(k)]).split("<service", 1)
    return one(wsdl("", head + rep('<service name="S%(i)d"><port name="P%(i)d" binding="tns:B">'
                                   '<soap:address location="x"/></port></service>', k)))


def long_name_references(n):
    """N references to a global element whose type has a name of 100,000 characters."""
    long = "T" * 100000
    return one(wsdl(schema('<xs:complexType name="%s"><xs:sequence/></xs:complexType>'
                           '<xs:element name="E" type="tns:%s"/><xs:complexType name="H"><xs:sequence>%s'
                           '</xs:sequence></xs:complexType>'
                           % (long, long, rep('<xs:element ref="tns:E"/>', n)))))


def long_name_warnings(n):
    """A complex type with a name of 100,000 characters and N choices (a warning each)."""
    return one(wsdl(schema('<xs:complexType name="%s"><xs:sequence>%s</xs:sequence></xs:complexType>'
                           % ("T" * 100000, rep('<xs:choice><xs:element name="c%(i)d" type="xs:int"/>'
                                                '</xs:choice>', n)))))


def schemas(n):
    """N schemas in one description, each with one type."""
    return one(wsdl(rep('<xs:schema xmlns:xs="%s" targetNamespace="urn:s"><xs:complexType '
                        'name="T%%(i)d"><xs:sequence/></xs:complexType></xs:schema>' % XS, n)))


CASES = {f.__name__.replace("_", "-"): f for f in (
    ref_attributes, top_level_refs, wsdl_import_messages, same_field_names, same_type_names,
    complex_types, plain_types, global_elements, anonymous_types, member_refs, attributes, fields,
    simple_types, enumerations, derivation_chain, arrays, attribute_groups, groups, namespaces,
    namespace_declarations, operations, same_operation_names, overloaded_operations, parameters,
    services, headers, headers_per_operation, bindings_without_service, ports_without_binding,
    warnings, unresolved_refs, schema_documents, repeated_imports, schema_chain, wsdl_imports, comments,
    empty_elements, text_between_elements, dense_attributes, copied_attributes, copied_group_members,
    copied_attribute_group_members, services_times_namespaces, ports_times_operations,
    long_name_references, long_name_warnings, schemas)}


def write_case(case, n, folder):
    entry, files = CASES[case](n)
    os.makedirs(folder, exist_ok=True)
    size = 0
    for name, text in files.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)
        size += len(text.encode())
    return os.path.join(folder, entry), size


TIMEOUT = 600


def measure(tool, entry, runs):
    """Best CPU time (s) and peak (KiB) of RUNS imports, and an error message if it failed."""
    best_cpu, peak, error = None, 0, ""
    for _ in range(runs):
        code, _wall, cpu, kib = bench.run([tool, "--reproducible", "-q", "-o", "/dev/null", entry],
                                          os.path.dirname(entry), timeout=TIMEOUT)
        best_cpu = cpu if best_cpu is None else min(best_cpu, cpu)
        peak = max(peak, kib)
        if code == 124:
            return best_cpu, peak, "still running after %d s" % TIMEOUT
    if code != 0:
        r = subprocess.run([tool, "--reproducible", "-q", "-o", "/dev/null", entry],
                           capture_output=True, text=True, timeout=TIMEOUT)
        error = (r.stderr.strip().splitlines() or ["exit status %d" % code])[-1]
        error = re.sub(r"^tessel-import: error: \S+: ", "", error)[:100]
    return best_cpu, peak, error


def memory_bound(tool, target, names, work):
    """Each case about TARGET bytes large: its peak against its limit (MEMORY_PER_BYTE times the bytes read plus 64 MiB)."""
    print("| case | N | bytes read | CPU s | peak MB | limit MB | peak / limit | outcome |")
    print("|---|---:|---:|---:|---:|---:|---:|---|")
    worst = 0.0
    for name in names:
        folder = os.path.join(work, name)
        _, size = write_case(name, 1000, folder)
        shutil.rmtree(folder)
        n = max(1000, int(1000 * target / size))
        entry, _ = write_case(name, n, folder)
        cpu, kib, error = measure(tool, entry, 1)
        r = subprocess.run([tool, "-v", "--reproducible", "-q", "-o", "/dev/null", entry],
                           capture_output=True, text=True, timeout=TIMEOUT)
        read = sum(int(b) for b in re.findall(r"\((\d+) bytes, ", r.stderr))
        limit = MEMORY_PER_BYTE * read + 64 * 1024 * 1024
        worst = max(worst, kib * 1024.0 / limit)
        print("| %s | %d | %d | %.2f | %.1f | %.1f | %.2f | %s |"
              % (name, n, read, cpu, kib / 1024, limit / 2**20, kib * 1024.0 / limit,
                 error or "imported"), flush=True)
        shutil.rmtree(folder)
    print()
    print("Largest peak against the limit: %.2f (the program itself takes about 4 MB)" % worst)


def main():
    global TIMEOUT
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--n", type=int, default=10000)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--base", default="")
    ap.add_argument("--cases", default="")
    ap.add_argument("--keep", default="")
    ap.add_argument("--timeout", type=int, default=TIMEOUT, help="seconds one import may take")
    ap.add_argument("--instructions", action="store_true",
                    help="also count the instructions of both imports (perf, else valgrind)")
    ap.add_argument("--write", nargs=3, metavar=("CASE", "N", "DIR"))
    ap.add_argument("--bytes", type=float, default=0,
                    help="write each case about this large and compare its peak with the limit")
    args = ap.parse_args()
    TIMEOUT = args.timeout
    if args.write:
        entry, size = write_case(args.write[0], int(args.write[1]), args.write[2])
        print("%s (%d bytes)" % (entry, size))
        return
    tool = os.path.join(args.build, "cli", "tessel-import")
    work = args.keep or tempfile.mkdtemp(prefix="tessel-growth-")
    bench.LAUNCH = bench.build_launcher(work)
    base = os.path.join(args.base, "cli", "tessel-import") if args.base else None
    names = args.cases.split(",") if args.cases else list(CASES)
    if args.bytes:
        memory_bound(tool, args.bytes, names, work)
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
        return
    if args.instructions:
        bench.INSTRUCTIONS = bench.instruction_counter()
    print("| case | N | bytes | CPU s | peak MB | 4N bytes | 4N CPU s | 4N peak MB | CPU x |%s 4N peak / bytes |%s note |"
          % (" instructions x |" if args.instructions else "",
             " base CPU s | base 4N CPU s |" if base else ""))
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|%s---:|%s---|"
          % ("---:|" if args.instructions else "", "---:|---:|" if base else ""))
    worst = worst_instructions = 0.0
    for name in names:
        row, base_row, counted = [], [], []
        for n in (args.n, 4 * args.n):
            entry, size = write_case(name, n, os.path.join(work, "%s-%d" % (name, n)))
            row.append((size,) + measure(tool, entry, args.runs))
            if args.instructions:
                counted.append(bench.count_instructions(
                    [tool, "--reproducible", "-q", "-o", "/dev/null", entry], os.path.dirname(entry)))
            if base:
                base_row.append(measure(base, entry, args.runs)[0])
        (s1, c1, p1, e1), (s4, c4, p4, e4) = row
        ratio = c4 / max(c1, 0.001)
        worst = max(worst, ratio) if not (e1 or e4) else worst
        count_cell = ""
        if args.instructions:
            i1, i4 = counted
            growth = i4 / i1 if i1 and i4 else 0.0
            worst_instructions = max(worst_instructions, growth) if not (e1 or e4) else worst_instructions
            count_cell = " %.1f |" % growth
        base_cells = " %.3f | %.3f |" % tuple(base_row) if base else ""
        print("| %s | %d | %d | %.3f | %.1f | %d | %.3f | %.1f | %.1f |%s %.1f |%s %s |"
              % (name, args.n, s1, c1, p1 / 1024, s4, c4, p4 / 1024, ratio, count_cell,
                 p4 * 1024.0 / s4, base_cells, ("refused at 4N: " + e4 if e4 and not e1 else e1 or "")),
              flush=True)
    print()
    print("Largest growth of CPU time from N to 4N among the cases that imported: x%.1f" % worst)
    if args.instructions:
        print("Largest growth of instructions from N to 4N among the cases that imported: x%.1f"
              % worst_instructions)
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
