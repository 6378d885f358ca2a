// ************************************************************************ //
// Generated with ZovideDize WSDL Importer
// https://tessel-importer.org
// WSDL Address     :shop.wsdl
// Date Time        :1970-01-01 00:00:00
// Importer Version :1.01.118
// ************************************************************************ //
unit shop;

interface
uses
  vtSOAPClient, vtNullable, vtAttribute;

type
  Pair = class;
  Item = class;
  Special = class;
  Order = class;
  OrdernoteField = class;
  Item2 = class;
  Special2 = class;
  Order2 = class;
  OrdernoteField2 = class;

  Pair = class
    fromB: Item2;
    fromA: Item;
    specialB: Special2;
    destructor Destroy; override;
  end;

  Item = class
    [XmlElementAttribute('sku',False,sfQualified,'urn:a')]
    sku: string;
  end;

  Special = class(Item)
    [XmlElementAttribute('discount',False,sfQualified,'urn:a')]
    discount: Extended;
  end;

  Order = class
    [XmlElementAttribute('first',False,sfQualified,'urn:a')]
    first: Item;
    [XmlElementAttribute('special',False,sfQualified,'urn:a')]
    special: Special;
    [XmlElementAttribute('note',False,sfQualified,'urn:a')]
    note: OrdernoteField;
    [XmlElementAttribute('line')]
    line: array of Item;
    destructor Destroy; override;
  end;

  OrdernoteField = class
    [XmlElementAttribute('text',False,sfQualified,'urn:a')]
    text: string;
  end;

  [XmlTypeAttribute('Item')]
  Item2 = class
    [XmlElementAttribute('code',False,sfQualified,'urn:b')]
    code: integer;
    [XmlElementAttribute('label',False,sfQualified,'urn:b')]
    label_: string;
  end;

  [XmlTypeAttribute('Special')]
  Special2 = class(Item2)
    [XmlElementAttribute('reason',False,sfQualified,'urn:b')]
    reason: string;
  end;

  [XmlTypeAttribute('Order')]
  Order2 = class
    [XmlElementAttribute('first',False,sfQualified,'urn:b')]
    first: Item2;
    [XmlElementAttribute('special',False,sfQualified,'urn:b')]
    special: Special2;
    [XmlElementAttribute('note',False,sfQualified,'urn:b')]
    note: OrdernoteField2;
    [XmlElementAttribute('line')]
    line: array of Item2;
    destructor Destroy; override;
  end;

  [XmlTypeAttribute('OrdernoteField')]
  OrdernoteField2 = class
    [XmlElementAttribute('page',False,sfQualified,'urn:b')]
    page: integer;
  end;

  // ************************************************************************ //
  // Namespace : urn:shop
  // binding   : ShopSoap
  // service   : Shop
  // port      : ShopSoap
  // URL       : http://example.com/shop
  // ************************************************************************ //
  ShopSoap = interface(IInvokable)
  ['{DD456EC9-2ADE-5BF8-9057-4D842512EBC0}']
    function Place(Order: Order): Order2; stdcall;
    procedure Match(Pair: Pair); stdcall;
  end;

function GetShopSoap(Addr: string; VTSERVICE: TvtService): ShopSoap;


implementation

uses SysUtils;

function GetShopSoap(Addr: string; VTSERVICE: TvtService): ShopSoap;
const
  defURL  = 'http://example.com/shop';
  defSvc  = 'Shop';
  defPrt  = 'ShopSoap';
  defNS   = 'urn:shop';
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
  Service.RegisterInterface( TypeInfo(ShopSoap), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:shop/%OperationName%');

  Result := (Service as ShopSoap);
end;

{ Pair }
destructor Pair.Destroy;
begin
  FreeAndNil(fromB);
  FreeAndNil(fromA);
  FreeAndNil(specialB);
  inherited;
end;

{ Order }
destructor Order.Destroy;
var
  I: Integer;
begin
  FreeAndNil(first);
  FreeAndNil(special);
  FreeAndNil(note);
  for I:= 0 to High(line) do line[I].Free; 
  SetLength(line,0);
  inherited;
end;

{ Order2 }
destructor Order2.Destroy;
var
  I: Integer;
begin
  FreeAndNil(first);
  FreeAndNil(special);
  FreeAndNil(note);
  for I:= 0 to High(line) do line[I].Free; 
  SetLength(line,0);
  inherited;
end;


end.
