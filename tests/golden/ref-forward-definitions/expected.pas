// ************************************************************************ //
// Generated with ZovideDize WSDL Importer
// https://tessel-importer.org
// WSDL Address     :orders.xsd
// Date Time        :1970-01-01 00:00:00
// Importer Version :1.01.118
// ************************************************************************ //
unit orders;

interface
uses
  vtSOAPClient, vtNullable, vtAttribute;

type
  Order = class;

  Order = class
    Id: integer;
    [XmlElementAttribute('Line')]
    Line: array of string;
    Carrier: string;
    Total: Extended;
    [XmlAttributeAttribute('Created')]
    Created: TDateTime;
    [XmlAttributeAttribute('Author')]
    Author: string;
    [XmlAttributeAttribute('Status')]
    Status: string;
    destructor Destroy; override;
  end;




implementation

uses SysUtils;

{ Order }
destructor Order.Destroy;
begin
  SetLength(Line,0);
  inherited;
end;


end.
