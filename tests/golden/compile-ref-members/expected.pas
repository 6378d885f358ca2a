// ************************************************************************ //
// Generated with ZovideDize WSDL Importer
// https://tessel-importer.org
// WSDL Address     :contacts.xsd
// Date Time        :1970-01-01 00:00:00
// Importer Version :1.01.118
// ************************************************************************ //
unit contacts;

interface
uses
  vtSOAPClient, vtNullable, vtAttribute;

type
  Contact = class;

  Contact = class
    Name: string;
    Address: string;
    Phone: string;
    [XmlAttributeAttribute('lang','http://www.w3.org/XML/1998/namespace')]
    lang: string;
  end;




implementation

uses SysUtils;


end.
