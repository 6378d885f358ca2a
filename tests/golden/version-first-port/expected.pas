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
  // port      : ClockSoap12
  // URL       : http://example.com/clock12
  // ************************************************************************ //
  ClockSoap12 = interface(IInvokable)
  ['{A1A6798B-72D7-5CF5-985C-E856B49C1F1E}']
    function Now(Now: NowField): NowResponseField; stdcall;
  end;

function GetClockSoap12(Addr: string; VTSERVICE: TvtService): ClockSoap12;


implementation

uses SysUtils;

function GetClockSoap12(Addr: string; VTSERVICE: TvtService): ClockSoap12;
const
  defURL  = 'http://example.com/clock12';
  defSvc  = 'Clock';
  defPrt  = 'ClockSoap12';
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
  Service.RegisterInterface( TypeInfo(ClockSoap12), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:clock/%OperationName%');

  Result := (Service as ClockSoap12);
end;


end.
