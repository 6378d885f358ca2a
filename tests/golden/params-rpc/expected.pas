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
  SOAPStruct = class;
  RemoteUser = class;

  SOAPStruct = class
    varString: string;
    varInt: integer;
    varFloat: Single;
  end;

  RemoteUser = class
    login: string;
  end;

  // ************************************************************************ //
  // Namespace : urn:interop
  // binding   : InteropBinding
  // service   : Interop
  // port      : InteropPort
  // URL       : http://example.com/interop
  // ************************************************************************ //
  InteropPort = interface(IInvokable)
  ['{DEFFD643-A23D-5C09-91A0-F476C9B22A4B}']
    function echoStructAsSimpleTypes([XmlFormAttribute(sfUnqualified)] inputStruct: SOAPStruct; [XmlFormAttribute(sfUnqualified)] out outputInteger: integer; [XmlFormAttribute(sfUnqualified)] out outputFloat: Single): string; stdcall;
    function swap([XmlFormAttribute(sfUnqualified)] var a: string; [XmlFormAttribute(sfUnqualified)] var b: string): Boolean; stdcall;
    function createGroup([XmlFormAttribute(sfUnqualified)] in0: string; [XmlFormAttribute(sfUnqualified)] in1: string; [XmlFormAttribute(sfUnqualified)] in2: RemoteUser): Int64; stdcall;
    function doGetItems([XmlFormAttribute(sfUnqualified)] [XmlElementAttribute('session-handle')] session_handle: string; [XmlFormAttribute(sfUnqualified)] [XmlElementAttribute('type')] type_: integer; [XmlFormAttribute(sfUnqualified)] [XmlElementAttribute('Type')] Type_2: integer; [XmlFormAttribute(sfUnqualified)] [XmlElementAttribute('items-list')] out items_list: SOAPStruct): integer; stdcall;
  end;

function GetInteropPort(Addr: string; VTSERVICE: TvtService): InteropPort;


implementation

uses SysUtils;

function GetInteropPort(Addr: string; VTSERVICE: TvtService): InteropPort;
const
  defURL  = 'http://example.com/interop';
  defSvc  = 'Interop';
  defPrt  = 'InteropPort';
  defNS   = 'urn:interop';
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
  Service.RegisterInterface( TypeInfo(InteropPort), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:interop#%OperationName%');

  Result := (Service as InteropPort);
end;


end.
