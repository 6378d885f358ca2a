// ************************************************************************ //
// Generated with ZovideDize WSDL Importer
// https://tessel-importer.org
// WSDL Address     :service.wsdl
// Date Time        :1970-01-01 00:00:00
// Importer Version :1.01.118
// ************************************************************************ //
unit service;

interface
uses
  vtSOAPClient, vtNullable, vtAttribute;

type
  Item = class;
  ITEM2 = class;
  Lookup = class;
  ByShelfField = class;
  ByRowField = class;
  FindResponseField = array of string;

  Item = class
    Id: integer;
  end;

  [XmlTypeAttribute('ITEM')]
  ITEM2 = class
    part: Item;
    [XmlElementAttribute('Part')]
    Part2: Item;
    [XmlElementAttribute('PART')]
    PART3: string;
    destructor Destroy; override;
  end;

  Lookup = class
    item: ITEM2;
    destructor Destroy; override;
  end;

  ByShelfField = class
    id: integer;
  end;

  ByRowField = class
    Id: integer;
  end;

  // ************************************************************************ //
  // Namespace : urn:stock
  // binding   : StockBinding
  // service   : Stock
  // port      : item
  // URL       : http://example.com/stock
  // ************************************************************************ //
  item3 = interface(IInvokable)
  ['{B8EE5351-F39C-5B16-BCF0-11F9F6731BDD}']
    function Find(ByShelf: ByShelfField; ByRow: ByRowField): FindResponseField; stdcall;
  end;

function Getitem3(Addr: string; VTSERVICE: TvtService): item3;


implementation

uses SysUtils;

function Getitem3(Addr: string; VTSERVICE: TvtService): item3;
const
  defURL  = 'http://example.com/stock';
  defSvc  = 'Stock';
  defPrt  = 'item';
  defNS   = 'urn:stock';
var
  Service : TvtService;
begin
  Result := nil;
  if (Addr = '') then Addr := defURL;
  if VTSERVICE = nil then 
    Service:= TvtService.Create(nil)
  else
    Service := VTSERVICE;

  Service.URL:= Addr;
  Service.ElementForm:=sfQualified;
  Service.WSAddressing.Enabled:=False;
  Service.RegisterInterface( TypeInfo(item3), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:stock#%OperationName%');

  Result := (Service as item3);
end;

{ ITEM2 }
destructor ITEM2.Destroy;
begin
  FreeAndNil(part);
  FreeAndNil(Part2);
  inherited;
end;

{ Lookup }
destructor Lookup.Destroy;
begin
  FreeAndNil(item);
  inherited;
end;


end.
