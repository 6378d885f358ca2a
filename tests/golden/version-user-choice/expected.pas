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
  NowField = class;
  NowResponseField = class;

  NowField = class
  end;

  NowResponseField = class
    Time: TDateTime;
  end;

  // ************************************************************************ //
  // Namespace : urn:clock
  // binding   : ClockSoap12
  // service   : Clock
  // port      : ClockPort
  // URL       : http://example.com/clock12
  // ************************************************************************ //
  ClockPort = interface(IInvokable)
  ['{6CF8459E-E9BB-5C31-A352-72B4A00307E9}']
    function Now(Now: NowField): NowResponseField; stdcall;
  end;

function GetClockPort(Addr: string; VTSERVICE: TvtService): ClockPort;


implementation

uses SysUtils;

function GetClockPort(Addr: string; VTSERVICE: TvtService): ClockPort;
const
  defURL  = 'http://example.com/clock12';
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
  Service.ElementForm:=sfQualified;
  Service.Options:= Service.Options + [oUseSOAP12];
  Service.WSAddressing.Enabled:=False;
  Service.RegisterInterface( TypeInfo(ClockPort), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:clock/%OperationName%');

  Result := (Service as ClockPort);
end;


end.
