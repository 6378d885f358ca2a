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
  Integer2 = class;
  Boolean2 = class;
  Int642 = class;
  Double2 = class;
  TDateTime2 = class;
  Date2 = class;
  Nullable2 = class;
  TvtService2 = class;
  IInvokable2 = class;
  TypeInfo2 = class;
  High2 = class;
  SetLength2 = class;
  FreeAndNil2 = class;
  Result2 = class;
  SysUtils2 = class;
  vtNullable2 = class;
  sfQualified2 = class;
  True2 = class;
  XmlElementAttribute2 = class;
  GetQuotes2 = class;
  Quote = class;
  LookupField = class;
  LookupResponseField = class;

  [XmlTypeAttribute('Integer')]
  Integer2 = class
    Digits: string;
  end;

  [XmlTypeAttribute('Boolean')]
  Boolean2 = class
  end;

  [XmlTypeAttribute('Int64')]
  Int642 = class
  end;

  [XmlTypeAttribute('Double')]
  Double2 = class
  end;

  [XmlTypeAttribute('TDateTime')]
  TDateTime2 = class
  end;

  [XmlTypeAttribute('Date')]
  Date2 = class
  end;

  [XmlTypeAttribute('Nullable')]
  Nullable2 = class
  end;

  [XmlTypeAttribute('TvtService')]
  TvtService2 = class
  end;

  [XmlTypeAttribute('IInvokable')]
  IInvokable2 = class
  end;

  [XmlTypeAttribute('TypeInfo')]
  TypeInfo2 = class
  end;

  [XmlTypeAttribute('High')]
  High2 = class
  end;

  [XmlTypeAttribute('SetLength')]
  SetLength2 = class
  end;

  [XmlTypeAttribute('FreeAndNil')]
  FreeAndNil2 = class
  end;

  [XmlTypeAttribute('Result')]
  Result2 = class
  end;

  [XmlTypeAttribute('SysUtils')]
  SysUtils2 = class
  end;

  [XmlTypeAttribute('vtNullable')]
  vtNullable2 = class
  end;

  [XmlTypeAttribute('sfQualified')]
  sfQualified2 = class
  end;

  [XmlTypeAttribute('True')]
  True2 = class
  end;

  [XmlTypeAttribute('XmlElementAttribute')]
  XmlElementAttribute2 = class
  end;

  [XmlTypeAttribute('GetQuotes')]
  GetQuotes2 = class
  end;

  Quote = class
    Count: integer;
    [XmlElementAttribute('Flag',True)]
    Flag: Nullable<Boolean>;
    Total: Int64;
    Price: Double;
    Stamp: TDateTime;
    [XmlElementAttribute('Day',True)]
    Day: Nullable<Date>;
    Value: Integer2;
    [XmlElementAttribute('Rows')]
    Rows: array of Integer2;
    Agent: TvtService2;
    [XmlElementAttribute('Extra',False,sfQualified)]
    Extra: string;
    destructor Destroy; override;
  end;

  LookupField = class
    Symbol: string;
  end;

  LookupResponseField = class
    Quote: Quote;
    destructor Destroy; override;
  end;

  // ************************************************************************ //
  // Namespace : urn:quotes
  // binding   : QuotesBinding
  // service   : QuoteService
  // port      : Quotes
  // URL       : http://example.com/quotes
  // ************************************************************************ //
  Quotes = interface(IInvokable)
  ['{E8D7BB3F-8596-5EF4-BC81-2332F569C981}']
    function Lookup([XmlFormAttribute(sfUnqualified)] Symbol: string): LookupResponseField; stdcall;
  end;

function GetQuotes(Addr: string; VTSERVICE: TvtService): Quotes;


implementation

uses SysUtils;

function GetQuotes(Addr: string; VTSERVICE: TvtService): Quotes;
const
  defURL  = 'http://example.com/quotes';
  defSvc  = 'QuoteService';
  defPrt  = 'Quotes';
  defNS   = 'urn:quotes';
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
  Service.RegisterInterface( TypeInfo(Quotes), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:quotes#%OperationName%');

  Result := (Service as Quotes);
end;

{ Quote }
destructor Quote.Destroy;
var
  I: Integer;
begin
  FreeAndNil(Value);
  for I:= 0 to High(Rows) do Rows[I].Free; 
  SetLength(Rows,0);
  FreeAndNil(Agent);
  inherited;
end;

{ LookupResponseField }
destructor LookupResponseField.Destroy;
begin
  FreeAndNil(Quote);
  inherited;
end;


end.
