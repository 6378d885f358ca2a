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
  AuthField = class;
  TraceField = class;
  QuotaInfo = class;

  AuthField = class
    User: string;
    Token: string;
  end;

  TraceField = class
    Id: string;
  end;

  QuotaInfo = class
    Used: Int64;
    Limit: Int64;
  end;

  // ************************************************************************ //
  // Namespace : urn:files
  // binding   : FilesSoap
  // service   : Files
  // port      : FilesSoap
  // URL       : http://example.com/files
  // ************************************************************************ //
  FilesSoap = interface(IInvokable)
  ['{1C4592F6-8FAC-538A-AFE8-2618D2E17B63}']
    [SoapHeaderAttribute('ServerTime','TDateTime')]
    [SoapHeaderAttribute('Quota',QuotaInfo)]
    [SoapHeaderAttribute('Auth',AuthField)]
    function Create([XmlFormAttribute(sfUnqualified)] Name: string): Boolean; stdcall;
    [SoapHeaderAttribute('Trace',TraceField)]
    [SoapHeaderAttribute('Session','string')]
    function Delete([XmlFormAttribute(sfUnqualified)] Name: string): Boolean; stdcall;
    [SoapHeaderAttribute('Auth',AuthField)]
    procedure Upload([XmlFormAttribute(sfUnqualified)] Name: string); stdcall;
    procedure Ping; stdcall;
    function GetHeader_Auth : AuthField; stdcall;
    procedure SetHeader_Auth(Value : AuthField); stdcall;
    property Auth: AuthField read GetHeader_Auth write SetHeader_Auth;
    function GetHeader_Quota : QuotaInfo; stdcall;
    procedure SetHeader_Quota(Value : QuotaInfo); stdcall;
    property Quota: QuotaInfo read GetHeader_Quota write SetHeader_Quota;
    function GetHeader_ServerTime : TDateTime; stdcall;
    procedure SetHeader_ServerTime(Value : TDateTime); stdcall;
    property ServerTime: TDateTime read GetHeader_ServerTime write SetHeader_ServerTime;
    function GetHeader_Session : string; stdcall;
    procedure SetHeader_Session(Value : string); stdcall;
    property Session: string read GetHeader_Session write SetHeader_Session;
    function GetHeader_Trace : TraceField; stdcall;
    procedure SetHeader_Trace(Value : TraceField); stdcall;
    property Trace: TraceField read GetHeader_Trace write SetHeader_Trace;
  end;

function GetFilesSoap(Addr: string; VTSERVICE: TvtService): FilesSoap;


implementation

uses SysUtils;

function GetFilesSoap(Addr: string; VTSERVICE: TvtService): FilesSoap;
const
  defURL  = 'http://example.com/files';
  defSvc  = 'Files';
  defPrt  = 'FilesSoap';
  defNS   = 'urn:files';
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
  Service.RegisterInterface( TypeInfo(FilesSoap), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:files/%OperationName%');
  Service.RegisterSoapHeaderMethod('Auth'); 
  Service.RegisterSoapHeaderMethod('Quota'); 
  Service.RegisterSoapHeaderMethod('ServerTime'); 
  Service.RegisterSoapHeaderMethod('Session'); 
  Service.RegisterSoapHeaderMethod('Trace'); 

  Result := (Service as FilesSoap);
end;


end.
