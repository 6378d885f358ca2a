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
  AdjustField = class;
  AdjustField2 = class;
  Order = class;
  Order2 = class;

  AdjustField = class
    ledger: string;
  end;

  [XmlTypeAttribute('AdjustField')]
  AdjustField2 = class
    amount: Extended;
    reason: string;
  end;

  Order = class
    number: integer;
  end;

  [XmlTypeAttribute('Order')]
  Order2 = class
    [XmlElementAttribute('code',False,sfQualified,'urn:b')]
    code: string;
    [XmlElementAttribute('lines',False,sfQualified,'urn:b')]
    lines: integer;
  end;

  // ************************************************************************ //
  // Namespace : urn:a
  // binding   : OrdersSoap
  // service   : Orders
  // port      : OrdersSoap
  // URL       : http://example.com/orders
  // ************************************************************************ //
  OrdersSoap = interface(IInvokable)
  ['{65DE0C31-E255-55B0-9CAB-88D752A0780E}']
    procedure Adjust(Adjust: AdjustField2); stdcall;
    procedure Place(Order: Order2); stdcall;
    function Check(order: Order2; [XmlFormAttribute(sfUnqualified)] note: string; [XmlFormAttribute(sfUnqualified)] extra: string): string; stdcall;
  end;

function GetOrdersSoap(Addr: string; VTSERVICE: TvtService): OrdersSoap;


implementation

uses SysUtils;

function GetOrdersSoap(Addr: string; VTSERVICE: TvtService): OrdersSoap;
const
  defURL  = 'http://example.com/orders';
  defSvc  = 'Orders';
  defPrt  = 'OrdersSoap';
  defNS   = 'urn:a';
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
  Service.RegisterSoapAction('%OperationName%','urn:a/%OperationName%');

  Result := (Service as OrdersSoap);
end;


end.
