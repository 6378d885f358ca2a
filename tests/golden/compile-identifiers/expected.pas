// ************************************************************************ //
// Generated with ZovideDize WSDL Importer
// https://tessel-importer.org
// WSDL Address     :order-service.v2.wsdl
// Date Time        :1970-01-01 00:00:00
// Importer Version :1.01.118
// ************************************************************************ //
unit order_servicev2;

interface
uses
  vtSOAPClient, vtNullable, vtAttribute;

type
  order_line = class;
  get_orderField = class;
  get_orderResponseField = class;

  [XmlTypeAttribute('order-line')]
  order_line = class
    [XmlElementAttribute('2nd')]
    _2nd: string;
    [XmlElementAttribute('Type')]
    Type_: string;
    True: Boolean;
    [XmlElementAttribute('end-file')]
    end_file: array of integer;
    [XmlElementAttribute('Private')]
    Private_: string;
    [XmlAttributeAttribute('xml-lang')]
    xml_lang: string;
    destructor Destroy; override;
  end;

  [XmlTypeAttribute('get-orderField')]
  get_orderField = class
    [XmlElementAttribute('order-id')]
    order_id: integer;
    [XmlElementAttribute('Begin')]
    Begin_: string;
  end;

  [XmlTypeAttribute('get-orderResponseField')]
  get_orderResponseField = class
    line: order_line;
    destructor Destroy; override;
  end;

  // ************************************************************************ //
  // Namespace : urn:orders
  // binding   : Orders-Binding
  // service   : Orders
  // port      : Orders-Port
  // URL       : http://example.com/orders
  // ************************************************************************ //
  Orders_Port = interface(IInvokable)
  ['{F8006CA8-F074-59E3-A7A1-9E0559D0E9A9}']
    [SoapHeaderAttribute('client-id','string')]
    function get_order([XmlElementAttribute('get-order')] get_order: get_orderField): get_orderResponseField; stdcall;
    function GetHeader_client_id : string; stdcall;
    procedure SetHeader_client_id(Value : string); stdcall;
    property client_id: string read GetHeader_client_id write SetHeader_client_id;
  end;

function GetOrders_Port(Addr: string; VTSERVICE: TvtService): Orders_Port;


implementation

uses SysUtils;

function GetOrders_Port(Addr: string; VTSERVICE: TvtService): Orders_Port;
const
  defURL  = 'http://example.com/orders';
  defSvc  = 'Orders';
  defPrt  = 'Orders-Port';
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
  Service.RegisterInterface( TypeInfo(Orders_Port), defNS);
  Service.RegisterSoapAction('get_order','urn:orders/get-order');
  Service.RegisterSoapHeaderMethod('client-id'); 

  Result := (Service as Orders_Port);
end;

{ order_line }
destructor order_line.Destroy;
begin
  SetLength(end_file,0);
  inherited;
end;

{ get_orderResponseField }
destructor get_orderResponseField.Destroy;
begin
  FreeAndNil(line);
  inherited;
end;


end.
