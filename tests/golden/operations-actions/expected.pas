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

  // ************************************************************************ //
  // Namespace : urn:acts
  // binding   : ReportsSoap
  // service   : Reports
  // port      : ReportsSoap
  // URL       : http://example.com/reports
  // ************************************************************************ //
  ReportsSoap = interface(IInvokable)
  ['{8B149111-DDD8-5D4B-B51E-80CAE10983DF}']
    procedure CodeManagerDeleteArchive; stdcall;
    procedure get_report; stdcall;
    procedure type_; stdcall;
    procedure getPage; stdcall;
    procedure getPage2; stdcall;
  end;
  // ************************************************************************ //
  // Namespace : urn:acts
  // binding   : JobsSoap
  // service   : Jobs
  // port      : JobsSoap
  // URL       : http://example.com/jobs
  // ************************************************************************ //
  JobsSoap = interface(IInvokable)
  ['{BBF3B647-7CB3-5FFE-9584-7439694E2CCD}']
    procedure Start; stdcall;
    procedure Status; stdcall;
    procedure Stop; stdcall;
  end;

function GetReportsSoap(Addr: string; VTSERVICE: TvtService): ReportsSoap;
function GetJobsSoap(Addr: string; VTSERVICE: TvtService): JobsSoap;


implementation

uses SysUtils;

function GetReportsSoap(Addr: string; VTSERVICE: TvtService): ReportsSoap;
const
  defURL  = 'http://example.com/reports';
  defSvc  = 'Reports';
  defPrt  = 'ReportsSoap';
  defNS   = 'urn:acts';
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
  Service.ElementForm:=sfUnqualified;
  Service.WSAddressing.Enabled:=False;
  Service.RegisterInterface( TypeInfo(ReportsSoap), defNS);
  Service.RegisterSoapAction('CodeManagerDeleteArchive','urn:acts#CodeManager.DeleteArchive');
  Service.RegisterSoapAction('get_report','urn:acts#get-report');
  Service.RegisterSoapAction('type_','urn:acts#type');
  Service.RegisterSoapAction('getPage','urn:acts#getPageByNumber');
  Service.RegisterSoapAction('getPage2','urn:acts#getPageByTitle');

  Result := (Service as ReportsSoap);
end;

function GetJobsSoap(Addr: string; VTSERVICE: TvtService): JobsSoap;
const
  defURL  = 'http://example.com/jobs';
  defSvc  = 'Jobs';
  defPrt  = 'JobsSoap';
  defNS   = 'urn:acts';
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
  Service.ElementForm:=sfUnqualified;
  Service.WSAddressing.Enabled:=False;
  Service.RegisterInterface( TypeInfo(JobsSoap), defNS);
  Service.RegisterSoapAction('Start','');
  Service.RegisterSoapAction('Status','urn:jobs/Status');
  Service.RegisterSoapAction('Stop','');

  Result := (Service as JobsSoap);
end;


end.
