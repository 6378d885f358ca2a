// ************************************************************************ //
// Generated with ZovideDize WSDL Importer
// https://tessel-importer.org
// WSDL Address     :names.xsd
// Date Time        :1970-01-01 00:00:00
// Importer Version :1.01.118
// ************************************************************************ //
unit names;

interface
uses
  vtSOAPClient, vtNullable, vtAttribute;

type
  object_ = class;
  orderline = class;

  [XmlTypeAttribute('object')]
  object_ = class
    [XmlElementAttribute('type')]
    type_: string;
    [XmlElementAttribute('begin')]
    begin_: TDateTime;
    [XmlElementAttribute('End')]
    End_: TDateTime;
    [XmlElementAttribute('string')]
    string_: string;
    [XmlElementAttribute('unit.price')]
    unitprice: Extended;
    result: integer;
    [XmlAttributeAttribute('class')]
    class_: string;
  end;

  [XmlTypeAttribute('order.line')]
  orderline = class
    item: object_;
    [XmlElementAttribute('array')]
    array_: array of integer;
    destructor Destroy; override;
  end;




implementation

uses SysUtils;

{ orderline }
destructor orderline.Destroy;
var
  I: Integer;
begin
  FreeAndNil(item);
  SetLength(array_,0);
  inherited;
end;


end.
