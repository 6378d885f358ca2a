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
  Auth = class;
  Session = class;
  TraceField = class;
  LoginField = class;
  BalanceField = class;
  BalanceResponseField = class;

  [MessageHeaderAttribute]
  Auth = class
    Token: string;
  end;

  Session = class
    SessionId: string;
  end;

  TraceField = class
    Level: integer;
  end;

  LoginField = class
    User: string;
  end;

  BalanceField = class
    Account: string;
  end;

  BalanceResponseField = class
    Amount: Extended;
  end;

  // ************************************************************************ //
  // Namespace : urn:bank
  // binding   : BankSoap
  // service   : Bank
  // port      : BankSoap
  // URL       : http://example.com/bank
  // ************************************************************************ //
  BankSoap = interface(IInvokable)
  ['{C5E909B2-EB6C-50CF-AB0C-59A87FD3BF72}']
    [SoapHeaderAttribute('Session',Session)]
    [SoapHeaderAttribute('Auth',Auth)]
    procedure Login(User: string); stdcall;
    [SoapHeaderAttribute('Session',Session)]
    procedure Logout; stdcall;
    [SoapHeaderAttribute('Trace',TraceField)]
    [SoapHeaderAttribute('Session',Session)]
    function Balance(Account: string): BalanceResponseField; stdcall;
    function GetHeader_Auth : Auth; stdcall;
    procedure SetHeader_Auth(Value : Auth); stdcall;
    property Auth: Auth read GetHeader_Auth write SetHeader_Auth;
    function GetHeader_Session : Session; stdcall;
    procedure SetHeader_Session(Value : Session); stdcall;
    property Session: Session read GetHeader_Session write SetHeader_Session;
    function GetHeader_Trace : TraceField; stdcall;
    procedure SetHeader_Trace(Value : TraceField); stdcall;
    property Trace: TraceField read GetHeader_Trace write SetHeader_Trace;
  end;

function GetBankSoap(Addr: string; VTSERVICE: TvtService): BankSoap;


implementation

uses SysUtils;

function GetBankSoap(Addr: string; VTSERVICE: TvtService): BankSoap;
const
  defURL  = 'http://example.com/bank';
  defSvc  = 'Bank';
  defPrt  = 'BankSoap';
  defNS   = 'urn:bank';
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
  Service.RegisterInterface( TypeInfo(BankSoap), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:bank:%OperationName%');
  Service.RegisterSoapHeaderMethod('Auth'); 
  Service.RegisterSoapHeaderMethod('Session'); 
  Service.RegisterSoapHeaderMethod('Trace'); 

  Result := (Service as BankSoap);
end;


end.
