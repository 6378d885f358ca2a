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
  Remote = class;

  EchoField = class
    Text: string;
    [XmlAttributeAttribute('greeting')]
    greeting: string;
    [XmlAttributeAttribute('count')]
    count: integer;
    [XmlAttributeAttribute('tab')]
    tab: string;
    procedure AfterConstruction; override;
  end;

  Remote = class
    [XmlElementAttribute('Value',True,sfQualified,'urn:o''ther'#10'ns')]
    Value: Nullable<String>;
  end;

  // ************************************************************************ //
  // Namespace : urn:it's
  // binding   : EchoSoap
  // service   : Joe's Echo
  // port      : EchoSoap
  // URL       : http://example.com/echo?a='1'  ');Halt;//
  // ************************************************************************ //
  EchoSoap = interface(IInvokable)
  ['{871AE2D5-A2E3-5C06-9781-584958B58F48}']
    procedure Echo(Echo: EchoField); stdcall;
  end;

function GetEchoSoap(Addr: string; VTSERVICE: TvtService): EchoSoap;


implementation

uses SysUtils;

function GetEchoSoap(Addr: string; VTSERVICE: TvtService): EchoSoap;
const
  defURL  = 'http://example.com/echo?a=''1'''#13#10''');Halt;//';
  defSvc  = 'Joe''s'#10'Echo';
  defPrt  = 'EchoSoap';
  defNS   = 'urn:it''s';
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
  Service.RegisterNamespace('urn:other''ns'');Halt;//extra','ext');
  Service.RegisterInterface( TypeInfo(EchoSoap), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:it''s'#13#10'%OperationName%');

  Result := (Service as EchoSoap);
end;

procedure EchoField.AfterConstruction;
begin
  inherited;
  greeting:= 'it''s'';Halt;//';
  // count: the fixed value 0;Halt is no value of type integer
  tab:= 'a'#9'b';
end;


end.
