// ************************************************************************ //
// Generated with ZovideDize WSDL Importer
// https://tessel-importer.org
// WSDL Address     :shop.xsd
// Date Time        :1970-01-01 00:00:00
// Importer Version :1.01.118
// ************************************************************************ //
unit shop;

interface
uses
  vtSOAPClient, vtNullable, vtAttribute;

type
  Item = class;
  Special = class;
  Price = class;
  Order = class;
  Batch = class;
  Cart = class;
  Summary = class;

  Item = class
    sku: string;
    color: string;
  end;

  Special = class(Item)
    discount: Extended;
  end;

  Price = class
    [XmlTextAttribute]
    Value: Extended;
    [XmlAttributeAttribute('currency')]
    currency: string;
    [XmlAttributeAttribute('rate')]
    rate: Double;
  end;

  Order = class
    first: Item;
    [XmlElementAttribute('lines')]
    lines: array of Item;
    [XmlAttributeAttribute('source')]
    source: integer;
    [XmlAttributeAttribute('channel')]
    channel: string;
    destructor Destroy; override;
  end;

  Batch = class
    id: integer;
    [XmlElementAttribute('line')]
    line: array of Item;
    total: Extended;
    [XmlAttributeAttribute('tag')]
    tag: string;
    [XmlAttributeAttribute('origin')]
    origin: string;
    destructor Destroy; override;
  end;

  Cart = class
    order: Order;
    special: Special;
    total: Price;
    destructor Destroy; override;
  end;

  Summary = class
    [XmlElementAttribute('line')]
    line: array of Item;
    total: Extended;
    [XmlAttributeAttribute('tag')]
    tag: string;
    [XmlAttributeAttribute('origin')]
    origin: string;
    destructor Destroy; override;
  end;




implementation

uses SysUtils;

{ Order }
destructor Order.Destroy;
var
  I: Integer;
begin
  FreeAndNil(first);
  for I:= 0 to High(lines) do lines[I].Free; 
  SetLength(lines,0);
  inherited;
end;

{ Batch }
destructor Batch.Destroy;
var
  I: Integer;
begin
  for I:= 0 to High(line) do line[I].Free; 
  SetLength(line,0);
  inherited;
end;

{ Cart }
destructor Cart.Destroy;
begin
  FreeAndNil(order);
  FreeAndNil(special);
  FreeAndNil(total);
  inherited;
end;

{ Summary }
destructor Summary.Destroy;
var
  I: Integer;
begin
  for I:= 0 to High(line) do line[I].Free; 
  SetLength(line,0);
  inherited;
end;


end.
