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
  Invoice_Request = class;

  Invoice_Request = class
    Number: string;
    [XmlAttributeAttribute('version')]
    version: string;
    [XmlAttributeAttribute('lastChanged','urn:common')]
    lastChanged: TDateTime;
    [XmlAttributeAttribute('lang','http://www.w3.org/XML/1998/namespace')]
    lang: string;
  end;

  // ************************************************************************ //
  // Namespace : urn:com.workday/bsvc
  // binding   : Revenue_ManagementBinding
  // service   : Revenue_ManagementService
  // port      : Revenue_Management
  // URL       : https://example.com/ccx/service/Revenue_Management
  // ************************************************************************ //
  Revenue_Management = interface(IInvokable)
  ['{E38A7C29-662A-5F97-8BDF-4E1A83C409AF}']
    procedure Submit_Invoice([XmlFormAttribute(sfQualified)] Submit_Invoice_Request: Invoice_Request); stdcall;
  end;

function GetRevenue_Management(Addr: string; VTSERVICE: TvtService): Revenue_Management;


implementation

uses SysUtils;

function GetRevenue_Management(Addr: string; VTSERVICE: TvtService): Revenue_Management;
const
  defURL  = 'https://example.com/ccx/service/Revenue_Management';
  defSvc  = 'Revenue_ManagementService';
  defPrt  = 'Revenue_Management';
  defNS   = 'urn:com.workday/bsvc';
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
  Service.ElementForm:=sfUnqualified;
  Service.WSAddressing.Enabled:=False;
  Service.RegisterInterface( TypeInfo(Revenue_Management), defNS);
  Service.RegisterSoapAction('%OperationName%','');

  Result := (Service as Revenue_Management);
end;


end.
