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
  GetOrderField = class;
  GetOrderResponseField = class;
  PurgeField = class;

  GetOrderField = class
    Id: integer;
  end;

  GetOrderResponseField = class
    Id: integer;
    Total: Extended;
  end;

  PurgeField = class
    Before: TDateTime;
  end;

  // ************************************************************************ //
  // Namespace : urn:orders
  // binding   : OrdersSoap
  // service   : 
  // port      : OrdersSoap
  // URL       : 
  // ************************************************************************ //
  OrdersSoap = interface(IInvokable)
  ['{25FD3FDC-DF6C-50B5-B998-9FD381A17F67}']
    function GetOrder(Id: integer): GetOrderResponseField; stdcall;
  end;
  // ************************************************************************ //
  // Namespace : urn:orders
  // binding   : AdminSoap
  // service   : 
  // port      : AdminSoap
  // URL       : 
  // ************************************************************************ //
  AdminSoap = interface(IInvokable)
  ['{CF58D0FB-C8A0-5E8C-8BB0-D1A096025946}']
    procedure Purge(Before: TDateTime); stdcall;
  end;

function GetOrdersSoap(Addr: string; VTSERVICE: TvtService): OrdersSoap;
function GetAdminSoap(Addr: string; VTSERVICE: TvtService): AdminSoap;


implementation

uses SysUtils;

function GetOrdersSoap(Addr: string; VTSERVICE: TvtService): OrdersSoap;
const
  defURL  = '';
  defSvc  = '';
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

function GetAdminSoap(Addr: string; VTSERVICE: TvtService): AdminSoap;
const
  defURL  = '';
  defSvc  = '';
  defPrt  = 'AdminSoap';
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
  Service.RegisterInterface( TypeInfo(AdminSoap), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:orders/admin/%OperationName%');

  Result := (Service as AdminSoap);
end;


end.
