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
  ResponseBase = class;
  PagedBase = class;
  EmptyBase = class;
  Order = class;
  QueryField = class;
  FindOrdersResponseField = class;
  ListNamesResponseType = class;
  Id = integer;
  ListIdsResponseField = array of integer;

  ResponseBase = class
    Status: string;
    [XmlElementAttribute('Errors')]
    Errors: array of string;
    [XmlAttributeAttribute('version')]
    version: string;
    destructor Destroy; override;
  end;

  PagedBase = class(ResponseBase)
  end;

  EmptyBase = class
  end;

  Order = class
    Id: integer;
  end;

  QueryField = class
    Text: string;
  end;

  FindOrdersResponseField = class(ResponseBase)
    [XmlElementAttribute('Order')]
    Order: array of Order;
    destructor Destroy; override;
  end;

  ListNamesResponseType = class(PagedBase)
    [XmlElementAttribute('Name')]
    Name: array of string;
    destructor Destroy; override;
  end;

  // ************************************************************************ //
  // Namespace : urn:orders
  // binding   : OrdersSoap
  // service   : Orders
  // port      : OrdersSoap
  // URL       : http://example.com/orders
  // ************************************************************************ //
  OrdersSoap = interface(IInvokable)
  ['{25FD3FDC-DF6C-50B5-B998-9FD381A17F67}']
    function FindOrders(Query: QueryField): FindOrdersResponseField; stdcall;
    function ListNames(Query: QueryField): ListNamesResponseType; stdcall;
    function ListIds(Query: QueryField): ListIdsResponseField; stdcall;
  end;

function GetOrdersSoap(Addr: string; VTSERVICE: TvtService): OrdersSoap;


implementation

uses SysUtils;

function GetOrdersSoap(Addr: string; VTSERVICE: TvtService): OrdersSoap;
const
  defURL  = 'http://example.com/orders';
  defSvc  = 'Orders';
  defPrt  = 'OrdersSoap';
  defNS   = 'urn:orders';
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
  Service.RegisterInterface( TypeInfo(OrdersSoap), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:orders/%OperationName%');

  Result := (Service as OrdersSoap);
end;

{ ResponseBase }
destructor ResponseBase.Destroy;
begin
  SetLength(Errors,0);
  inherited;
end;

{ FindOrdersResponseField }
destructor FindOrdersResponseField.Destroy;
var
  I: Integer;
begin
  for I:= 0 to High(Order) do Order[I].Free; 
  SetLength(Order,0);
  inherited;
end;

{ ListNamesResponseType }
destructor ListNamesResponseType.Destroy;
begin
  SetLength(Name,0);
  inherited;
end;


end.
