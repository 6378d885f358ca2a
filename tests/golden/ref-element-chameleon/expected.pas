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
  Basket = class;
  Note = class;
  Notes = class;
  Order = class;

  Basket = class
    [XmlElementAttribute('note',False,sfQualified,'urn:orders')]
    note: Note;
    [XmlElementAttribute('order')]
    order: array of Order;
    destructor Destroy; override;
  end;

  Note = class
    [XmlElementAttribute('text',False,sfQualified,'urn:orders')]
    text: string;
  end;

  Notes = class
    [XmlElementAttribute('note')]
    note: array of Note;
    destructor Destroy; override;
  end;

  Order = class
    [XmlElementAttribute('id',False,sfQualified,'urn:orders')]
    id: integer;
    [XmlElementAttribute('note',False,sfQualified,'urn:orders')]
    note: Note;
    destructor Destroy; override;
  end;




implementation

uses SysUtils;

{ Basket }
destructor Basket.Destroy;
var
  I: Integer;
begin
  FreeAndNil(note);
  for I:= 0 to High(order) do order[I].Free; 
  SetLength(order,0);
  inherited;
end;

{ Notes }
destructor Notes.Destroy;
var
  I: Integer;
begin
  for I:= 0 to High(note) do note[I].Free; 
  SetLength(note,0);
  inherited;
end;

{ Order }
destructor Order.Destroy;
begin
  FreeAndNil(note);
  inherited;
end;


end.
