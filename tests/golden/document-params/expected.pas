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
  User = class;
  GetUserField = class;
  GetUserResponseField = class;
  FindUsersField = class;
  PingField = class;
  NotifyField = class;
  StatusResponseField = class;

  User = class
    Id: integer;
    Name: string;
  end;

  GetUserField = class
    UserId: integer;
  end;

  GetUserResponseField = class
    User: User;
    destructor Destroy; override;
  end;

  FindUsersField = class
    NamePattern: string;
    Limit: integer;
  end;

  PingField = class
  end;

  NotifyField = class
    [XmlElementAttribute('Text',False,sfUnqualified)]
    Text: string;
  end;

  StatusResponseField = class
    Healthy: Boolean;
  end;

  // ************************************************************************ //
  // Namespace : urn:users
  // binding   : UsersSoap
  // service   : Users
  // port      : UsersSoap
  // URL       : http://example.com/users
  // ************************************************************************ //
  UsersSoap = interface(IInvokable)
  ['{465CF49B-930D-5DD6-B416-5A05D8610A70}']
    function GetUser(UserId: integer): GetUserResponseField; stdcall;
    procedure FindUsers(FindUsers: FindUsersField); stdcall;
    procedure Ping(Ping: PingField); stdcall;
    procedure Notify([XmlFormAttribute(sfUnqualified)] Text: string); stdcall;
    function Status: StatusResponseField; stdcall;
  end;

function GetUsersSoap(Addr: string; VTSERVICE: TvtService): UsersSoap;


implementation

uses SysUtils;

function GetUsersSoap(Addr: string; VTSERVICE: TvtService): UsersSoap;
const
  defURL  = 'http://example.com/users';
  defSvc  = 'Users';
  defPrt  = 'UsersSoap';
  defNS   = 'urn:users';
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
  Service.RegisterInterface( TypeInfo(UsersSoap), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:users/%OperationName%');

  Result := (Service as UsersSoap);
end;

{ GetUserResponseField }
destructor GetUserResponseField.Destroy;
begin
  FreeAndNil(User);
  inherited;
end;


end.
