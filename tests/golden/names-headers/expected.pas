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
  echoOkField = class;
  Code = string;
  CodeList = array of string;

  echoOkField = class
    Level: integer;
  end;

  // ************************************************************************ //
  // Namespace : urn:echo
  // binding   : EchoBinding
  // service   : Echo
  // port      : EchoPort
  // URL       : http://example.com/echo
  // ************************************************************************ //
  EchoPort = interface(IInvokable)
  ['{6EA9DA99-AF64-5E02-A3AE-5276A676D4F7}']
    procedure SetHeader_Count([XmlFormAttribute(sfUnqualified)] Text: string); stdcall;
    function Run([XmlFormAttribute(sfUnqualified)] Text: string): CodeList; stdcall;
    [SoapHeaderAttribute('Codes','CodeList')]
    [SoapHeaderAttribute('Run','string')]
    [SoapHeaderAttribute('Count','integer')]
    [SoapHeaderAttribute('Token','Nullable<String>')]
    [SoapHeaderAttribute('echoOk',echoOkField)]
    function echoOk([XmlFormAttribute(sfUnqualified)] Text: string): string; stdcall;
    function GetHeader_echoOk2 : echoOkField; stdcall;
    procedure SetHeader_echoOk2(Value : echoOkField); stdcall;
    property echoOk2: echoOkField read GetHeader_echoOk2 write SetHeader_echoOk2;
    function GetHeader_Token : Nullable<String>; stdcall;
    procedure SetHeader_Token(Value : Nullable<String>); stdcall;
    property Token: Nullable<String> read GetHeader_Token write SetHeader_Token;
    function GetHeader_Count2 : integer; stdcall;
    procedure SetHeader_Count2(Value : integer); stdcall;
    property Count2: integer read GetHeader_Count2 write SetHeader_Count2;
    function GetHeader_Run2 : string; stdcall;
    procedure SetHeader_Run2(Value : string); stdcall;
    property Run2: string read GetHeader_Run2 write SetHeader_Run2;
    function GetHeader_Codes : CodeList; stdcall;
    procedure SetHeader_Codes(Value : CodeList); stdcall;
    property Codes: CodeList read GetHeader_Codes write SetHeader_Codes;
  end;

function GetEchoPort(Addr: string; VTSERVICE: TvtService): EchoPort;


implementation

uses SysUtils;

function GetEchoPort(Addr: string; VTSERVICE: TvtService): EchoPort;
const
  defURL  = 'http://example.com/echo';
  defSvc  = 'Echo';
  defPrt  = 'EchoPort';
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
  Service.RegisterInterface( TypeInfo(EchoPort), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:echo#%OperationName%');
  Service.RegisterSoapHeaderMethod('echoOk'); 
  Service.RegisterSoapHeaderMethod('Token'); 
  Service.RegisterSoapHeaderMethod('Count'); 
  Service.RegisterSoapHeaderMethod('Run'); 
  Service.RegisterSoapHeaderMethod('Codes'); 

  Result := (Service as EchoPort);
end;


end.
