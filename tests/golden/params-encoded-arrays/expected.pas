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
  Holder = class;
  ArrayOfstring = array of string;
  Item = class;
  ArrayOfItem = array of Item;
  ArrayOfArrayOfint = array of array of integer;
  Matrix = array of array of Double;
  ArrayOfArrayOfItem = array of ArrayOfItem;
  ItemList = array of Item;
  LongList = array of Int64;
  Codes = array of string;
  ArrayOfMissing = array of string;

  Holder = class
    [XmlElementAttribute('items')]
    items: ArrayOfItem;
    [XmlElementAttribute('names')]
    names: ArrayOfstring;
    destructor Destroy; override;
  end;

  Item = class
    id: integer;
  end;

  // ************************************************************************ //
  // Namespace : urn:arrays
  // binding   : ArraysBinding
  // service   : Arrays
  // port      : ArraysPort
  // URL       : http://example.com/arrays
  // ************************************************************************ //
  ArraysPort = interface(IInvokable)
  ['{85D3B9AD-A182-5B72-85B0-162B56E28775}']
    function echoStringArray([XmlFormAttribute(sfUnqualified)] inputStringArray: ArrayOfstring): ArrayOfstring; stdcall;
    function store([XmlFormAttribute(sfUnqualified)] holder: Holder; [XmlFormAttribute(sfUnqualified)] grid: ArrayOfArrayOfint; [XmlFormAttribute(sfUnqualified)] matrix: Matrix; [XmlFormAttribute(sfUnqualified)] pages: ArrayOfArrayOfItem; [XmlFormAttribute(sfUnqualified)] out ids: LongList; [XmlFormAttribute(sfUnqualified)] out codes: Codes; [XmlFormAttribute(sfUnqualified)] out missing: ArrayOfMissing): ItemList; stdcall;
  end;

function GetArraysPort(Addr: string; VTSERVICE: TvtService): ArraysPort;


implementation

uses SysUtils;

function GetArraysPort(Addr: string; VTSERVICE: TvtService): ArraysPort;
const
  defURL  = 'http://example.com/arrays';
  defSvc  = 'Arrays';
  defPrt  = 'ArraysPort';
  defNS   = 'urn:arrays';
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
  Service.RegisterInterface( TypeInfo(ArraysPort), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:arrays#%OperationName%');

  Result := (Service as ArraysPort);
end;

{ Holder }
destructor Holder.Destroy;
var
  I: Integer;
begin
  for I:= 0 to High(items) do items[I].Free; 
  SetLength(items,0);
  SetLength(names,0);
  inherited;
end;


end.
