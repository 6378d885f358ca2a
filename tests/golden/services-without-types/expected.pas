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
  // Namespace : urn:clock
  // binding   : ClockBinding
  // service   : Clock
  // port      : ClockPort
  // URL       : http://example.com/clock
  // ************************************************************************ //
  ClockPort = interface(IInvokable)
  ['{6CF8459E-E9BB-5C31-A352-72B4A00307E9}']
    function Now([XmlFormAttribute(sfUnqualified)] zone: string): TDateTime; stdcall;
  end;

function GetClockPort(Addr: string; VTSERVICE: TvtService): ClockPort;


implementation

uses SysUtils;

function GetClockPort(Addr: string; VTSERVICE: TvtService): ClockPort;
const
  defURL  = 'http://example.com/clock';
  defSvc  = 'Clock';
  defPrt  = 'ClockPort';
  defNS   = 'urn:clock';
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
  Service.RegisterInterface( TypeInfo(ClockPort), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:clock#%OperationName%');

  Result := (Service as ClockPort);
end;


end.
