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
  Station = class;
  [XMLElementAttribute('Entry')]
  ListResponseField = array of Station;
  CodesResponseField = array of string;
  Code = class;

  Station = class
    Name: string;
  end;

  Code = class
    Value: string;
  end;

  // ************************************************************************ //
  // Namespace : urn:rail
  // binding   : RailBinding
  // service   : Rail
  // port      : RailPort
  // URL       : http://example.com/rail
  // ************************************************************************ //
  RailPort = interface(IInvokable)
  ['{2E61254F-536C-5B15-94D6-14CA56D4EFA7}']
    function List: ListResponseField; stdcall;
    function Codes: CodesResponseField; stdcall;
  end;

function GetRailPort(Addr: string; VTSERVICE: TvtService): RailPort;


implementation

uses SysUtils;

function GetRailPort(Addr: string; VTSERVICE: TvtService): RailPort;
const
  defURL  = 'http://example.com/rail';
  defSvc  = 'Rail';
  defPrt  = 'RailPort';
  defNS   = 'urn:rail';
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
  Service.RegisterInterface( TypeInfo(RailPort), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:rail#%OperationName%');

  Result := (Service as RailPort);
end;


end.
