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
  Point = class;

  Point = class
    X: Double;
    Y: Double;
  end;

  // ************************************************************************ //
  // Namespace : urn:geometry
  // binding   : GeometryBinding
  // service   : Geometry
  // port      : GeometryPort
  // URL       : http://example.com/geometry
  // ************************************************************************ //
  GeometryPort = interface(IInvokable)
  ['{01A2B38E-6510-5DA0-A91D-4EFA1391EA2D}']
    function Add([XmlFormAttribute(sfUnqualified)] a: integer; [XmlFormAttribute(sfUnqualified)] b: integer): integer; stdcall;
    function Move([XmlFormAttribute(sfUnqualified)] from: Point; [XmlFormAttribute(sfUnqualified)] [XmlElementAttribute('unit')] unit_: string): Point; stdcall;
  end;

function GetGeometryPort(Addr: string; VTSERVICE: TvtService): GeometryPort;


implementation

uses SysUtils;

function GetGeometryPort(Addr: string; VTSERVICE: TvtService): GeometryPort;
const
  defURL  = 'http://example.com/geometry';
  defSvc  = 'Geometry';
  defPrt  = 'GeometryPort';
  defNS   = 'urn:geometry';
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
  Service.RegisterInterface( TypeInfo(GeometryPort), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:geometry#%OperationName%');

  Result := (Service as GeometryPort);
end;


end.
