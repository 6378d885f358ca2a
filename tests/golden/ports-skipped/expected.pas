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
  QuoteField = class;
  QuoteResponseField = class;

  QuoteField = class
    Symbol: string;
  end;

  QuoteResponseField = class
    Price: Extended;
  end;

  // ************************************************************************ //
  // Namespace : urn:stock
  // binding   : StockSoap
  // service   : Stock
  // port      : StockSoap
  // URL       : http://example.com/stock
  // ************************************************************************ //
  StockSoap = interface(IInvokable)
  ['{4A668207-0A1F-5339-8898-F426BB24EC10}']
    function Quote([XmlFormAttribute(sfUnqualified)] Symbol: string): QuoteResponseField; stdcall;
  end;
  // ************************************************************************ //
  // Namespace : urn:stock
  // binding   : StockSoap
  // service   : Legacy
  // port      : LegacySoap
  // URL       : http://example.com/legacy/soap
  // ************************************************************************ //
  LegacySoap = interface(IInvokable)
  ['{36CF516F-F611-500B-8424-34B833A94ED0}']
    function Quote([XmlFormAttribute(sfUnqualified)] Symbol: string): QuoteResponseField; stdcall;
  end;

function GetStockSoap(Addr: string; VTSERVICE: TvtService): StockSoap;
function GetLegacySoap(Addr: string; VTSERVICE: TvtService): LegacySoap;


implementation

uses SysUtils;

function GetStockSoap(Addr: string; VTSERVICE: TvtService): StockSoap;
const
  defURL  = 'http://example.com/stock';
  defSvc  = 'Stock';
  defPrt  = 'StockSoap';
  defNS   = 'urn:stock';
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
  Service.RegisterInterface( TypeInfo(StockSoap), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:stock#%OperationName%');

  Result := (Service as StockSoap);
end;

function GetLegacySoap(Addr: string; VTSERVICE: TvtService): LegacySoap;
const
  defURL  = 'http://example.com/legacy/soap';
  defSvc  = 'Legacy';
  defPrt  = 'LegacySoap';
  defNS   = 'urn:stock';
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
  Service.RegisterInterface( TypeInfo(LegacySoap), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:stock#%OperationName%');

  Result := (Service as LegacySoap);
end;


end.
