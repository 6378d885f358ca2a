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
  Address = class;
  Customer = class;
  PaymentMethod = class;
  CardPayment = class;
  VoucherPayment = class;
  GiftVoucher = class;
  OrderLine = class;
  Order = class;
  TICKET2 = class;
  AuthHeader = class;
  GetOrderResponseField = class;
  PlaceOrderResponseField = class;
  CancelOrderField = class;
  CancelOrderResponseField = class;

  Address = class
    Street: string;
    City: string;
  end;

  Customer = class
    Name: string;
    Address: Address;
    destructor Destroy; override;
  end;

  PaymentMethod = class
    Amount: Double;
  end;

  CardPayment = class(PaymentMethod)
    CardNumber: string;
  end;

  VoucherPayment = class(PaymentMethod)
    Code: string;
  end;

  GiftVoucher = class(VoucherPayment)
    Message: string;
  end;

  OrderLine = class
    Sku: string;
    Quantity: integer;
  end;

  Order = class
    Id: integer;
    Customer: Customer;
    [XmlElementAttribute('Line')]
    Line: array of OrderLine;
    Payment: PaymentMethod;
    destructor Destroy; override;
  end;

  [XmlTypeAttribute('TICKET')]
  TICKET2 = class
    Reason: string;
  end;

  AuthHeader = class
    Token: string;
  end;

  GetOrderResponseField = class
    Order: Order;
    destructor Destroy; override;
  end;

  PlaceOrderResponseField = class
    OrderId: integer;
  end;

  CancelOrderField = class
    OrderId: integer;
    Reason: string;
  end;

  CancelOrderResponseField = class
    Ticket: TICKET2;
    destructor Destroy; override;
  end;

  // ************************************************************************ //
  // Namespace : urn:shop
  // binding   : ShopBinding
  // service   : Shop
  // port      : ShopSoap
  // URL       : http://example.com/shop
  // ************************************************************************ //
  ShopSoap = interface(IInvokable)
  ['{DD456EC9-2ADE-5BF8-9057-4D842512EBC0}']
    function GetOrder(OrderId: integer): GetOrderResponseField; stdcall;
    [SoapHeaderAttribute('Auth',AuthHeader)]
    function PlaceOrder(Order: Order): PlaceOrderResponseField; stdcall;
    function CancelOrder(CancelOrder: CancelOrderField): CancelOrderResponseField; stdcall;
    function GetHeader_Auth : AuthHeader; stdcall;
    procedure SetHeader_Auth(Value : AuthHeader); stdcall;
    property Auth: AuthHeader read GetHeader_Auth write SetHeader_Auth;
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
  Service.RegisterSoapAction('%OperationName%','urn:shop#%OperationName%');
  Service.RegisterSoapHeaderMethod('Auth'); 

  Result := (Service as ShopSoap);
end;

{ Customer }
destructor Customer.Destroy;
begin
  FreeAndNil(Address);
  inherited;
end;

{ Order }
destructor Order.Destroy;
var
  I: Integer;
begin
  FreeAndNil(Customer);
  for I:= 0 to High(Line) do Line[I].Free; 
  SetLength(Line,0);
  FreeAndNil(Payment);
  inherited;
end;

{ GetOrderResponseField }
destructor GetOrderResponseField.Destroy;
begin
  FreeAndNil(Order);
  inherited;
end;

{ CancelOrderResponseField }
destructor CancelOrderResponseField.Destroy;
begin
  FreeAndNil(Ticket);
  inherited;
end;


end.
