// ************************************************************************ //
// Generated with ZovideDize WSDL Importer
// https://tessel-importer.org
// WSDL Address     :Contacts.XSD
// Date Time        :1970-01-01 00:00:00
// Importer Version :1.01.118
// ************************************************************************ //
unit Contacts;

interface
uses
  vtSOAPClient, vtNullable, vtAttribute;

type
  Contact = class;

  Contact = class
    Name: string;
    Email: string;
    [XmlElementAttribute('Born',True)]
    Born: Nullable<Date>;
  end;




implementation

uses SysUtils;


end.
