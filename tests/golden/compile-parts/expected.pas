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
  // Namespace : urn:calc
  // binding   : CalcBinding
  // service   : Calc
  // port      : CalcPort
  // URL       : http://example.com/calc
  // ************************************************************************ //
  CalcPort = interface(IInvokable)
  ['{FEAC2CD6-F747-51B3-B0EC-D013FC8F13A1}']
    function Add([XmlFormAttribute(sfUnqualified)] a: integer; [XmlFormAttribute(sfUnqualified)] b: Int64): Int64; stdcall;
    function Total([XmlFormAttribute(sfUnqualified)] request: string): Double; stdcall;
    function GetMode([XmlFormAttribute(sfUnqualified)] a: integer; [XmlFormAttribute(sfUnqualified)] b: Int64): string; stdcall;
    function Echo([XmlFormAttribute(sfUnqualified)] a: integer; [XmlFormAttribute(sfUnqualified)] b: Int64): string; stdcall;
  end;

function GetCalcPort(Addr: string; VTSERVICE: TvtService): CalcPort;


implementation

uses SysUtils;

function GetCalcPort(Addr: string; VTSERVICE: TvtService): CalcPort;
const
  defURL  = 'http://example.com/calc';
  defSvc  = 'Calc';
  defPrt  = 'CalcPort';
  defNS   = 'urn:calc';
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
  Service.RegisterInterface( TypeInfo(CalcPort), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:calc#%OperationName%');

  Result := (Service as CalcPort);
end;


end.
