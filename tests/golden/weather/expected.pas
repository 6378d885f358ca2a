// ************************************************************************ //
// Generated with ZovideDize WSDL Importer
// https://tessel-importer.org
// WSDL Address     :WeatherService.wsdl
// Date Time        :1970-01-01 00:00:00
// Importer Version :1.01.118
// ************************************************************************ //
unit WeatherService;

interface
uses
  vtSOAPClient, vtNullable, vtAttribute;

type
  GetForecastField = class;
  DayForecast = class;
  [XMLElementAttribute('Forecast')]
  GetForecastResponseField = array of DayForecast;
  GetStationsField = class;
  GetStationsResponseField = class;
  CredentialsField = class;
  Location = class;
  Station = class;
  Temperature = class;

  GetForecastField = class
    City: string;
    Days: integer;
  end;

  GetStationsField = class
    Country: string;
  end;

  GetStationsResponseField = class
    [XmlElementAttribute('Station')]
    Station: array of Station;
    Total: integer;
    destructor Destroy; override;
  end;

  CredentialsField = class
    ApiKey: string;
  end;

  Location = class
    [XmlElementAttribute('Latitude',False,sfQualified,'http://example.com/weather/types')]
    Latitude: Double;
    [XmlElementAttribute('Longitude',False,sfQualified,'http://example.com/weather/types')]
    Longitude: Double;
  end;

  Station = class(Location)
    [XmlElementAttribute('Code',False,sfQualified,'http://example.com/weather/types')]
    Code: string;
    [XmlElementAttribute('Name',False,sfQualified,'http://example.com/weather/types')]
    Name: string;
    [XmlElementAttribute('Elevation',True,sfQualified,'http://example.com/weather/types')]
    Elevation: Nullable<Integer>;
    [XmlAttributeAttribute('active')]
    active: Boolean;
  end;

  Temperature = class
    [XmlTextAttribute]
    Value: Extended;
    [XmlAttributeAttribute('unit')]
    unit_: string;
    procedure AfterConstruction; override;
  end;

  DayForecast = class
    [XmlElementAttribute('Date',False,sfQualified,'http://example.com/weather/types')]
    Date: TDate;
    [XmlElementAttribute('Low',False,sfQualified,'http://example.com/weather/types')]
    Low: Temperature;
    [XmlElementAttribute('High',False,sfQualified,'http://example.com/weather/types')]
    High: Temperature;
    [XmlElementAttribute('Summary',False,sfQualified,'http://example.com/weather/types')]
    Summary: string;
    destructor Destroy; override;
  end;

  // ************************************************************************ //
  // Namespace : http://example.com/weather
  // binding   : WeatherServiceSoap
  // service   : WeatherService
  // port      : WeatherServiceSoap
  // URL       : http://example.com/weather/WeatherService.asmx
  // ************************************************************************ //
  WeatherServiceSoap = interface(IInvokable)
  ['{C560A7B9-271E-5FCC-AC5E-909E706A888F}']
    [SoapHeaderAttribute('Credentials',CredentialsField)]
    function GetForecast(GetForecast: GetForecastField): GetForecastResponseField; stdcall;
    [SoapHeaderAttribute('Credentials',CredentialsField)]
    function GetStations(Country: string): GetStationsResponseField; stdcall;
    function GetHeader_Credentials : CredentialsField; stdcall;
    procedure SetHeader_Credentials(Value : CredentialsField); stdcall;
    property Credentials: CredentialsField read GetHeader_Credentials write SetHeader_Credentials;
  end;

function GetWeatherServiceSoap(Addr: string; VTSERVICE: TvtService): WeatherServiceSoap;


implementation

uses SysUtils;

function GetWeatherServiceSoap(Addr: string; VTSERVICE: TvtService): WeatherServiceSoap;
const
  defURL  = 'http://example.com/weather/WeatherService.asmx';
  defSvc  = 'WeatherService';
  defPrt  = 'WeatherServiceSoap';
  defNS   = 'http://example.com/weather';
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
  Service.RegisterInterface( TypeInfo(WeatherServiceSoap), defNS);
  Service.RegisterSoapAction('%OperationName%','http://example.com/weather/%OperationName%');
  Service.RegisterSoapHeaderMethod('Credentials'); 

  Result := (Service as WeatherServiceSoap);
end;

{ GetStationsResponseField }
destructor GetStationsResponseField.Destroy;
var
  I: Integer;
begin
  for I:= 0 to High(Station) do Station[I].Free; 
  SetLength(Station,0);
  inherited;
end;

procedure Temperature.AfterConstruction;
begin
  inherited;
  unit_:= 'Celsius';
end;

{ DayForecast }
destructor DayForecast.Destroy;
begin
  FreeAndNil(Low);
  FreeAndNil(High);
  inherited;
end;


end.
