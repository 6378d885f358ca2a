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
  Record_ = class;
  RefundRequestType = class;
  RefundReqField = class;
  addListField = class;
  removeField = class;
  pollField = class;
  BaseRequest = class;
  ExtendRequest = class;
  echoField = class;
  doneField = class;

  [XmlTypeAttribute('Record')]
  Record_ = class
    id: string;
  end;

  RefundRequestType = class
    TransactionID: string;
  end;

  RefundReqField = class
    RefundRequest: RefundRequestType;
    destructor Destroy; override;
  end;

  addListField = class
    [XmlElementAttribute('record')]
    record_: array of Record_;
    destructor Destroy; override;
  end;

  removeField = class
    sequence: Int64;
    uuid: string;
    name: string;
  end;

  pollField = class
    queue: string;
  end;

  BaseRequest = class
    token: string;
  end;

  ExtendRequest = class(BaseRequest)
    days: integer;
  end;

  echoField = class
    text: string;
  end;

  doneField = class
    ok: Boolean;
  end;

  // ************************************************************************ //
  // Namespace : urn:store
  // binding   : StoreSoap
  // service   : Store
  // port      : StoreSoap
  // URL       : http://example.com/store
  // ************************************************************************ //
  StoreSoap = interface(IInvokable)
  ['{05406CF8-F375-566B-BC0B-E98014C3CB6F}']
    function Refund(RefundReq: RefundReqField): doneField; stdcall;
    function addList([XmlElementAttribute('record')] record_: array of Record_): doneField; stdcall;
    function remove(remove: removeField): doneField; stdcall;
    function poll(poll: pollField): doneField; stdcall;
    function extend(extend: ExtendRequest): doneField; stdcall;
    function echo(text: string): doneField; stdcall;
  end;

function GetStoreSoap(Addr: string; VTSERVICE: TvtService): StoreSoap;


implementation

uses SysUtils;

function GetStoreSoap(Addr: string; VTSERVICE: TvtService): StoreSoap;
const
  defURL  = 'http://example.com/store';
  defSvc  = 'Store';
  defPrt  = 'StoreSoap';
  defNS   = 'urn:store';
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
  Service.RegisterInterface( TypeInfo(StoreSoap), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:store/%OperationName%');

  Result := (Service as StoreSoap);
end;

{ RefundReqField }
destructor RefundReqField.Destroy;
begin
  FreeAndNil(RefundRequest);
  inherited;
end;

{ addListField }
destructor addListField.Destroy;
var
  I: Integer;
begin
  for I:= 0 to High(record_) do record_[I].Free; 
  SetLength(record_,0);
  inherited;
end;


end.
