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
  Entry = class;
  FindField = class;

  Entry = class
    [XmlElementAttribute('Title',True,sfUnqualified,'urn:example:catalogue-of-long-names/catalogue-of-long-names/catalogue-of-long-names/catalogue-of-long-names/catalogue-of-long-names/catalogue-of-long-names/catalogue-of-long-names/catalogue-of-long-names/catalogue-of-long-names/catalogue-of-long-names/cat'+'alogue-of-long-names/catalogue-of-long-names/')]
    Title: Nullable<String>;
    [XmlAttributeAttribute('Marker')]
    Marker: string;
    [XmlAttributeAttribute('Lines')]
    Lines: string;
    procedure AfterConstruction; override;
  end;

  FindField = class
    [XmlElementAttribute('Entry',False,sfUnqualified,'urn:example:catalogue-of-long-names/catalogue-of-long-names/catalogue-of-long-names/catalogue-of-long-names/catalogue-of-long-names/catalogue-of-long-names/catalogue-of-long-names/catalogue-of-long-names/catalogue-of-long-names/catalogue-of-long-names/cat'+'alogue-of-long-names/catalogue-of-long-names/')]
    Entry: Entry;
    destructor Destroy; override;
  end;

  // ************************************************************************ //
  // Namespace : http://other.example.com/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/
  // binding   : CatalogueBinding
  // service   : Catalogue
  // port      : CataloguePort
  // URL       : https://services.example.com/api?key0=value0&key1=value1&key2=value2&key3=value3&key4=value4&key5=value5&key6=value6&key7=value7&key8=value8&key9=value9&key10=value10&key11=value11&key12=value12&key13=value13&key14=value14&key15=value15&key16=value16&key17=value17&key18=value18&key19=value19&key20=value20&key21=value21&key22=value22&key23=value23&key24=value24
  // ************************************************************************ //
  CataloguePort = interface(IInvokable)
  ['{1BCF0E46-A3DF-58A3-AEFD-180E5CD36A31}']
    procedure Find([XmlFormAttribute(sfUnqualified)] Entry: Entry); stdcall;
  end;

function GetCataloguePort(Addr: string; VTSERVICE: TvtService): CataloguePort;


implementation

uses SysUtils;

function GetCataloguePort(Addr: string; VTSERVICE: TvtService): CataloguePort;
const
  defURL  = 'https://services.example.com/api?key0=value0&key1=value1&key2=value2&key3=value3&key4=value4&key5=value5&key6=value6&key7=value7&key8=value8&key9=value9&key10=value10&key11=value11&key12=value12&key13=value13&key14=value14&key15=value15&key16=value16&key1'+'7=value17&key18=value18&key19=value19&key20=value20&key21=value21&key22=value22&key23=value23&key24=value24';
  defSvc  = 'Catalogue';
  defPrt  = 'CataloguePort';
  defNS   = 'http://other.example.com/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested/nested'+'/nested/nested/nested/nested/nested/nested/nested/';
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
  Service.RegisterInterface( TypeInfo(CataloguePort), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:example:catalogue-of-long-names/catalogue-of-long-names/catalogue-of-long-names/catalogue-of-long-names/catalogue-of-long-names/catalogue-of-long-names/catalogue-of-long-names/catalogue-of-long-names/catalogue-of-long-names/catalogue-of-long-names/cat'+'alogue-of-long-names/catalogue-of-long-names/%OperationName%');

  Result := (Service as CataloguePort);
end;

procedure Entry.AfterConstruction;
begin
  inherited;
  Marker:= 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx''quot'+'ed''yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy'+'yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy';
  Lines:= 'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10+'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10+'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'line'#10'end';
end;

{ FindField }
destructor FindField.Destroy;
begin
  FreeAndNil(Entry);
  inherited;
end;


end.
