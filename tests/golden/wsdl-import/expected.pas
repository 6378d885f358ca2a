// ************************************************************************ //
// Generated with ZovideDize WSDL Importer
// https://tessel-importer.org
// WSDL Address     :Service.wsdl
// Date Time        :1970-01-01 00:00:00
// Importer Version :1.01.118
// ************************************************************************ //
unit Service;

interface
uses
  vtSOAPClient, vtNullable, vtAttribute;

type
  Order = class;
  GetOrderField = class;
  GetOrderResponseField = class;
  CancelOrderField = class;
  CancelOrderResponseField = class;

  Order = class
    [XmlElementAttribute('Customer',True,sfQualified,'http://orders.example/data')]
    Customer: Nullable<String>;
    [XmlElementAttribute('Id',False,sfQualified,'http://orders.example/data')]
    Id: integer;
    [XmlElementAttribute('Placed',False,sfQualified,'http://orders.example/data')]
    Placed: TDateTime;
    [XmlElementAttribute('Total',False,sfQualified,'http://orders.example/data')]
    Total: Extended;
  end;

  GetOrderField = class
    [XmlElementAttribute('orderId',False,sfQualified,'http://orders.example/contract')]
    orderId: integer;
  end;

  GetOrderResponseField = class
    [XmlElementAttribute('GetOrderResult',True,sfQualified,'http://orders.example/contract')]
    GetOrderResult: Order;
    destructor Destroy; override;
  end;

  CancelOrderField = class
    [XmlElementAttribute('orderId',False,sfQualified,'http://orders.example/contract')]
    orderId: integer;
    [XmlElementAttribute('reason',True,sfQualified,'http://orders.example/contract')]
    reason: Nullable<String>;
  end;

  CancelOrderResponseField = class
    [XmlElementAttribute('CancelOrderResult',False,sfQualified,'http://orders.example/contract')]
    CancelOrderResult: Boolean;
  end;

  // ************************************************************************ //
  // Namespace : http://orders.example/contract/Imports
  // binding   : BasicHttpBinding_IOrders
  // service   : OrderService
  // port      : BasicHttpBinding_IOrders
  // URL       : http://localhost/Orders.svc
  // ************************************************************************ //
  BasicHttpBinding_IOrders = interface(IInvokable)
  ['{0491F0C4-2024-5034-ACE8-084DCC5EAB93}']
    function GetOrder(orderId: integer): GetOrderResponseField; stdcall;
    function CancelOrder(CancelOrder: CancelOrderField): CancelOrderResponseField; stdcall;
  end;

function GetBasicHttpBinding_IOrders(Addr: string; VTSERVICE: TvtService): BasicHttpBinding_IOrders;


implementation

uses SysUtils;

function GetBasicHttpBinding_IOrders(Addr: string; VTSERVICE: TvtService): BasicHttpBinding_IOrders;
const
  defURL  = 'http://localhost/Orders.svc';
  defSvc  = 'OrderService';
  defPrt  = 'BasicHttpBinding_IOrders';
  defNS   = 'http://orders.example/contract/Imports';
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
  Service.RegisterInterface( TypeInfo(BasicHttpBinding_IOrders), defNS);
  Service.RegisterSoapAction('%OperationName%','http://orders.example/contract/IOrders/%OperationName%');

  Result := (Service as BasicHttpBinding_IOrders);
end;

{ GetOrderResponseField }
destructor GetOrderResponseField.Destroy;
begin
  FreeAndNil(GetOrderResult);
  inherited;
end;


end.
