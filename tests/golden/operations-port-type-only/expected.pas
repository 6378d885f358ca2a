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
  EchoField = class;
  EchoResponseField = class;

  EchoField = class
    Text: string;
  end;

  EchoResponseField = class
    Text: string;
  end;

  // ************************************************************************ //
  // Namespace : urn:echo
  // binding   : 
  // service   : 
  // port      : EchoInterface
  // URL       : 
  // ************************************************************************ //
  EchoInterface = interface(IInvokable)
  ['{E5EDD000-F3EA-5A01-8BF2-E1321EA64E6F}']
    function Echo(Text: string): EchoResponseField; stdcall;
  end;

function GetEchoInterface(Addr: string; VTSERVICE: TvtService): EchoInterface;


implementation

uses SysUtils;

function GetEchoInterface(Addr: string; VTSERVICE: TvtService): EchoInterface;
const
  defURL  = '';
  defSvc  = '';
  defPrt  = 'EchoInterface';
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
  Service.ElementForm:=sfQualified;
  Service.WSAddressing.Enabled:=False;
  Service.RegisterInterface( TypeInfo(EchoInterface), defNS);
  Service.RegisterSoapAction('%OperationName%','');

  Result := (Service as EchoInterface);
end;


end.
