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
  QueryField = class;
  Name = string;
  GetNamesResponseField = array of string;
  GetItemsResponseField = array of Item;
  GetFirstResponseField = class;
  GetPageResponseField = class;

  Item = class
    Sku: string;
    [XmlElementAttribute('Tags')]
    Tags: array of string;
    destructor Destroy; override;
  end;

  QueryField = class
    Text: string;
  end;

  GetFirstResponseField = class
    Item: Item;
    destructor Destroy; override;
  end;

  GetPageResponseField = class
    [XmlElementAttribute('Item')]
    Item: array of Item;
    More: Boolean;
    destructor Destroy; override;
  end;

  // ************************************************************************ //
  // Namespace : urn:catalog
  // binding   : CatalogSoap
  // service   : Catalog
  // port      : CatalogSoap
  // URL       : http://example.com/catalog
  // ************************************************************************ //
  CatalogSoap = interface(IInvokable)
  ['{72C65251-3F96-5B34-9CA0-10C2F7A01F96}']
    function GetNames(Query: QueryField): GetNamesResponseField; stdcall;
    function GetItems(Query: QueryField): GetItemsResponseField; stdcall;
    function GetFirst(Query: QueryField): GetFirstResponseField; stdcall;
    function GetPage(Query: QueryField): GetPageResponseField; stdcall;
  end;

function GetCatalogSoap(Addr: string; VTSERVICE: TvtService): CatalogSoap;


implementation

uses SysUtils;

function GetCatalogSoap(Addr: string; VTSERVICE: TvtService): CatalogSoap;
const
  defURL  = 'http://example.com/catalog';
  defSvc  = 'Catalog';
  defPrt  = 'CatalogSoap';
  defNS   = 'urn:catalog';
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
  Service.RegisterInterface( TypeInfo(CatalogSoap), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:catalog/%OperationName%');

  Result := (Service as CatalogSoap);
end;

{ Item }
destructor Item.Destroy;
begin
  SetLength(Tags,0);
  inherited;
end;

{ GetFirstResponseField }
destructor GetFirstResponseField.Destroy;
begin
  FreeAndNil(Item);
  inherited;
end;

{ GetPageResponseField }
destructor GetPageResponseField.Destroy;
var
  I: Integer;
begin
  for I:= 0 to High(Item) do Item[I].Free; 
  SetLength(Item,0);
  inherited;
end;


end.
