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
  Evil___ = class;
  RunField = class;

  [XmlTypeAttribute('Evil'';{')]
  Evil___ = class
    [XmlElementAttribute('a'#10'end.')]
    a_end: string;
    [XmlElementAttribute('begin}(*')]
    begin___: array of integer;
    [XmlElementAttribute('Next'');Halt;//')]
    Next___Halt___: Evil___;
    [XmlAttributeAttribute('x}//')]
    x____: string;
    procedure AfterConstruction; override;
    destructor Destroy; override;
  end;

  RunField = class
    [XmlElementAttribute('In put')]
    In_put: Evil___;
    Second: string;
    destructor Destroy; override;
  end;

  // ************************************************************************ //
  // Namespace : urn:evil' Halt;
  // binding   : B*)'{
  // service   : S*) end.
  // port      : P{ort}'
  // URL       : http://h/x'*)} end.
  // ************************************************************************ //
  P_ort__ = interface(IInvokable)
  ['{E2D09BD4-5030-5A18-A930-78651F33295A}']
    function Run(Run: RunField): string; stdcall;
  end;

function GetP_ort__(Addr: string; VTSERVICE: TvtService): P_ort__;


implementation

uses SysUtils;

function GetP_ort__(Addr: string; VTSERVICE: TvtService): P_ort__;
const
  defURL  = 'http://h/x''*)}'#10'end.';
  defSvc  = 'S*)'#10'end.';
  defPrt  = 'P{ort}''';
  defNS   = 'urn:evil'''#10'Halt;';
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
  Service.RegisterInterface( TypeInfo(P_ort__), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:a''}{'#10'%OperationName%');

  Result := (Service as P_ort__);
end;

{ Evil___ }
destructor Evil___.Destroy;
var
  I: Integer;
begin
  SetLength(begin___,0);
  FreeAndNil(Next___Halt___);
  inherited;
end;

procedure Evil___.AfterConstruction;
begin
  inherited;
  x____:= '''}{'#10'';
end;

{ RunField }
destructor RunField.Destroy;
begin
  FreeAndNil(In_put);
  inherited;
end;


end.
