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
  Phone = class;
  Contact = class;
  Partner = class;
  Amount = class;

  Phone = class
    [XmlAttributeAttribute('Code')]
    Code: string;
    [XmlAttributeAttribute('Owner')]
    Owner: string;
    [XmlAttributeAttribute('Number')]
    Number: string;
  end;

  Contact = class
    Name: string;
    [XmlAttributeAttribute('Code')]
    Code: string;
    [XmlAttributeAttribute('Owner')]
    Owner: string;
    [XmlAttributeAttribute('Changed')]
    Changed: TDateTime;
  end;

  Partner = class(Contact)
    [XmlAttributeAttribute('CodeContext')]
    CodeContext: string;
  end;

  Amount = class
    [XmlTextAttribute]
    Value: Extended;
    [XmlAttributeAttribute('CurrencyCode')]
    CurrencyCode: string;
    [XmlAttributeAttribute('DecimalPlaces')]
    DecimalPlaces: Int64;
  end;




implementation

uses SysUtils;


end.
