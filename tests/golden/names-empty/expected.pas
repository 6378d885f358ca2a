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
  Unnamed = class;
  Unnamed2 = class;
  Unnamed3 = class;
  Limits = class;

  [XmlTypeAttribute('')]
  Unnamed = class
    A: string;
  end;

  [XmlTypeAttribute('...')]
  Unnamed2 = class
    B: string;
  end;

  [XmlTypeAttribute('')]
  Unnamed3 = class
    C: string;
  end;

  Limits = class
    [XmlElementAttribute('')]
    Unnamed: string;
    [XmlElementAttribute('')]
    Unnamed2: integer;
    [XmlElementAttribute('.')]
    Unnamed3: array of Limits;
    [XmlAttributeAttribute('')]
    Unnamed4: string;
    [XmlAttributeAttribute('Big')]
    Big: integer;
    [XmlAttributeAttribute('Int')]
    Int: integer;
    [XmlAttributeAttribute('IntMin')]
    IntMin: integer;
    [XmlAttributeAttribute('Long')]
    Long: Int64;
    [XmlAttributeAttribute('LongMax')]
    LongMax: Int64;
    [XmlAttributeAttribute('Octet')]
    Octet: Byte;
    [XmlAttributeAttribute('Small')]
    Small: ShortInt;
    [XmlAttributeAttribute('Count')]
    Count: Cardinal;
    [XmlAttributeAttribute('Word')]
    Word: Word;
    [XmlAttributeAttribute('Ratio')]
    Ratio: Single;
    [XmlAttributeAttribute('Huge')]
    Huge: Double;
    [XmlAttributeAttribute('Amount')]
    Amount: Extended;
    procedure AfterConstruction; override;
    destructor Destroy; override;
  end;

  // ************************************************************************ //
  // Namespace : urn:blank
  // binding   : BlankBinding
  // service   : Blank
  // port      : 
  // URL       : http://example.com/blank
  // ************************************************************************ //
  Unnamed4 = interface(IInvokable)
  ['{8B422818-618E-5CF3-AC1B-5EF4F25E3377}']
    function Unnamed([XmlFormAttribute(sfUnqualified)] Unnamed: string): Limits; stdcall;
  end;

function GetUnnamed4(Addr: string; VTSERVICE: TvtService): Unnamed4;


implementation

uses SysUtils;

function GetUnnamed4(Addr: string; VTSERVICE: TvtService): Unnamed4;
const
  defURL  = 'http://example.com/blank';
  defSvc  = 'Blank';
  defPrt  = '';
  defNS   = 'urn:blank';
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
  Service.RegisterInterface( TypeInfo(Unnamed4), defNS);
  Service.RegisterSoapAction('Unnamed','urn:blank#');

  Result := (Service as Unnamed4);
end;

{ Limits }
destructor Limits.Destroy;
var
  I: Integer;
begin
  for I:= 0 to High(Unnamed3) do Unnamed3[I].Free; 
  SetLength(Unnamed3,0);
  inherited;
end;

procedure Limits.AfterConstruction;
begin
  inherited;
  Unnamed4:= 'blank';
  // Big: the fixed value 99999999999999999999999 is no value of type integer
  // Int: the fixed value 2147483648 is no value of type integer
  IntMin:= -2147483648;
  // Long: the fixed value 9223372036854775808 is no value of type Int64
  LongMax:= +9223372036854775807;
  // Octet: the fixed value 256 is no value of type Byte
  // Small: the fixed value -129 is no value of type ShortInt
  // Count: the fixed value -1 is no value of type Cardinal
  Word:= 65535;
  // Ratio: the fixed value 1e39 is no value of type Single
  // Huge: the fixed value 1e400 is no value of type Double
  Amount:= 12.5;
end;


end.
