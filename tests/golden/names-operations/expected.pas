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
  // Namespace : urn:jobs
  // binding   : JobsBinding
  // service   : Jobs
  // port      : JobsPort
  // URL       : http://example.com/jobs
  // ************************************************************************ //
  JobsPort = interface(IInvokable)
  ['{611D99FF-78D2-5D8D-9FE6-5641EB1941E5}']
    function Run([XmlFormAttribute(sfUnqualified)] job: string): integer; stdcall;
    procedure run2([XmlFormAttribute(sfUnqualified)] job: string); stdcall;
    procedure Run3([XmlFormAttribute(sfUnqualified)] job: string); stdcall;
    function RUN4: integer; stdcall;
  end;

function GetJobsPort(Addr: string; VTSERVICE: TvtService): JobsPort;


implementation

uses SysUtils;

function GetJobsPort(Addr: string; VTSERVICE: TvtService): JobsPort;
const
  defURL  = 'http://example.com/jobs';
  defSvc  = 'Jobs';
  defPrt  = 'JobsPort';
  defNS   = 'urn:jobs';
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
  Service.RegisterInterface( TypeInfo(JobsPort), defNS);
  Service.RegisterSoapAction('Run','urn:jobs/Run');
  Service.RegisterSoapAction('run2','urn:jobs/Run');
  Service.RegisterSoapAction('Run3','urn:jobs/Ru.n');
  Service.RegisterSoapAction('RUN4','urn:jobs/Run');

  Result := (Service as JobsPort);
end;


end.
