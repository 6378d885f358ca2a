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

  // ************************************************************************ //
  // Namespace : urn:echo
  // binding   : EchoSoap
  // service   : 
  // port      : EchoSoap
  // URL       : 
  // ************************************************************************ //
  EchoSoap = interface(IInvokable)
  ['{62382689-9581-59D2-9C5F-F4DCE9843E2E}']
    procedure Echo([XmlFormAttribute(sfUnqualified)] Echo: string); stdcall;
  end;

function GetEchoSoap(Addr: string; VTSERVICE: TvtService): EchoSoap;


implementation

uses SysUtils;

function GetEchoSoap(Addr: string; VTSERVICE: TvtService): EchoSoap;
const
  defURL  = '';
  defSvc  = '';
  defPrt  = 'EchoSoap';
  defNS   = 'urn:echo';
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
  Service.RegisterInterface( TypeInfo(EchoSoap), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:echo/%OperationName%');

  Result := (Service as EchoSoap);
end;


end.
