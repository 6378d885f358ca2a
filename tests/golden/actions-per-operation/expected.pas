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
  MessageField = class;

  MessageField = class
    Body: string;
  end;

  // ************************************************************************ //
  // Namespace : urn:mail
  // binding   : MailSoap
  // service   : Mail
  // port      : MailSoap
  // URL       : http://example.com/mail
  // ************************************************************************ //
  MailSoap = interface(IInvokable)
  ['{D304F9B6-78C5-5D12-9F5F-949B634EDAC2}']
    procedure Send(Message: MessageField); stdcall;
    procedure Draft(Message: MessageField); stdcall;
    procedure Archive(Message: MessageField); stdcall;
    procedure Purge(Message: MessageField); stdcall;
  end;

function GetMailSoap(Addr: string; VTSERVICE: TvtService): MailSoap;


implementation

uses SysUtils;

function GetMailSoap(Addr: string; VTSERVICE: TvtService): MailSoap;
const
  defURL  = 'http://example.com/mail';
  defSvc  = 'Mail';
  defPrt  = 'MailSoap';
  defNS   = 'urn:mail';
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
  Service.RegisterInterface( TypeInfo(MailSoap), defNS);
  Service.RegisterSoapAction('Send','urn:mail/Send');
  Service.RegisterSoapAction('Draft','urn:mail/Draft');
  Service.RegisterSoapAction('Archive','http://archive.example.com/store');
  Service.RegisterSoapAction('Purge','');

  Result := (Service as MailSoap);
end;


end.
