#!/usr/bin/env python3
"""Writes a synthetic service description with N complex types.

Every type has members of built-in types, an object member, an element
reference and an attribute; most types derive from the type declared after
them (bases stand after derived types, in chains of four); every tenth type
has an array wrapper; one operation per twenty types takes a request wrapper
and returns a response wrapper whose only member repeats.

    synth.py N OUT.wsdl
"""
import sys

TNS = "http://example.com/synth"


def main():
    n = int(sys.argv[1])
    out = []
    w = out.append
    w('<?xml version="1.0" encoding="UTF-8"?>')
    w('<definitions name="Synth" targetNamespace="%s" xmlns="http://schemas.xmlsoap.org/wsdl/"'
      ' xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" xmlns:tns="%s"'
      ' xmlns:xs="http://www.w3.org/2001/XMLSchema">' % (TNS, TNS))
    w('<types><xs:schema targetNamespace="%s" elementFormDefault="qualified">' % TNS)
    for i in range(n):
        w('<xs:element name="Item%d" type="xs:string"/>' % i)
    for i in range(n):
        derived = i % 4 != 3 and i + 1 < n
        members = (
            '<xs:element name="Name%d" type="xs:string"/>'
            '<xs:element name="Count" type="xs:int" nillable="true"/>'
            '<xs:element name="Link" type="tns:Type%d" minOccurs="0"/>'
            '<xs:element ref="tns:Item%d"/>'
            '<xs:element name="Values" type="xs:string" maxOccurs="unbounded"/>'
            % (i, (i * 7 + 3) % n, i))
        attribute = '<xs:attribute name="id%d" type="xs:int"/>' % i
        if derived:
            w('<xs:complexType name="Type%d"><xs:complexContent><xs:extension base="tns:Type%d">'
              '<xs:sequence>%s</xs:sequence>%s</xs:extension></xs:complexContent></xs:complexType>'
              % (i, i + 1, members, attribute))
        else:
            w('<xs:complexType name="Type%d"><xs:sequence>%s</xs:sequence>%s</xs:complexType>'
              % (i, members, attribute))
        if i % 10 == 0:
            w('<xs:complexType name="ArrayOfType%d"><xs:sequence>'
              '<xs:element name="Type%d" type="tns:Type%d" maxOccurs="unbounded"/>'
              '</xs:sequence></xs:complexType>' % (i, i, i))
    ops = max(1, n // 20)
    for k in range(ops):
        w('<xs:element name="Op%dRequest"><xs:complexType><xs:sequence>'
          '<xs:element name="Query" type="tns:Type%d"/><xs:element name="Limit" type="xs:int"/>'
          '</xs:sequence></xs:complexType></xs:element>' % (k, k))
        w('<xs:element name="Op%dResponse"><xs:complexType><xs:sequence>'
          '<xs:element name="Result" type="tns:Type%d" maxOccurs="unbounded"/>'
          '</xs:sequence></xs:complexType></xs:element>' % (k, k))
    w('</xs:schema></types>')
    for k in range(ops):
        w('<message name="Op%dIn"><part name="parameters" element="tns:Op%dRequest"/></message>'
          % (k, k))
        w('<message name="Op%dOut"><part name="parameters" element="tns:Op%dResponse"/></message>'
          % (k, k))
    w('<portType name="SynthPortType">')
    for k in range(ops):
        w('<operation name="Op%d"><input message="tns:Op%dIn"/><output message="tns:Op%dOut"/>'
          '</operation>' % (k, k, k))
    w('</portType>')
    w('<binding name="SynthBinding" type="tns:SynthPortType">'
      '<soap:binding style="document" transport="http://schemas.xmlsoap.org/soap/http"/>')
    for k in range(ops):
        w('<operation name="Op%d"><soap:operation soapAction="urn:synth/Op%d"/>'
          '<input><soap:body use="literal"/></input><output><soap:body use="literal"/></output>'
          '</operation>' % (k, k))
    w('</binding>')
    w('<service name="SynthService"><port name="SynthPort" binding="tns:SynthBinding">'
      '<soap:address location="http://localhost/synth"/></port></service>')
    w('</definitions>')
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
