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
  StoreField = class;
  StoreResponseField = class;
  Array_ = class;
  Struct = class;
  duration = class;
  dateTime2 = class;
  NOTATION = class;
  time2 = class;
  date2 = class;
  gYearMonth = class;
  gYear = class;
  gMonthDay = class;
  gDay = class;
  gMonth = class;
  boolean2 = class;
  base64Binary = class;
  hexBinary = class;
  float = class;
  double2 = class;
  anyURI = class;
  QName = class;
  string_ = class;
  normalizedString = class;
  token = class;
  language = class;
  Name = class;
  NMTOKEN = class;
  NCName = class;
  NMTOKENS = class;
  ID = class;
  IDREF = class;
  ENTITY = class;
  IDREFS = class;
  ENTITIES = class;
  decimal = class;
  integer2 = class;
  nonPositiveInteger = class;
  negativeInteger = class;
  long = class;
  int = class;
  short = class;
  byte2 = class;
  nonNegativeInteger = class;
  unsignedLong = class;
  unsignedInt = class;
  unsignedShort = class;
  unsignedByte = class;
  positiveInteger = class;
  base64Binary2 = class;
  hexBinary2 = class;

  StoreField = class
    Title: string_;
    Pages: int;
    Content: base64Binary2;
    [XmlAttributeAttribute('lang','http://www.w3.org/XML/1998/namespace')]
    lang: string;
    destructor Destroy; override;
  end;

  StoreResponseField = class
    Id: string_;
    destructor Destroy; override;
  end;

  [XmlTypeAttribute('Array')]
  Array_ = class
    [XmlAttributeAttribute('arrayType','http://schemas.xmlsoap.org/soap/encoding/')]
    arrayType: string;
    [XmlAttributeAttribute('offset','http://schemas.xmlsoap.org/soap/encoding/')]
    offset: string;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  Struct = class
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  duration = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  [XmlTypeAttribute('dateTime')]
  dateTime2 = class
    [XmlTextAttribute]
    Value: TDateTime;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  NOTATION = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  [XmlTypeAttribute('time')]
  time2 = class
    [XmlTextAttribute]
    Value: TTime;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  [XmlTypeAttribute('date')]
  date2 = class
    [XmlTextAttribute]
    Value: TDate;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  gYearMonth = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  gYear = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  gMonthDay = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  gDay = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  gMonth = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  [XmlTypeAttribute('boolean')]
  boolean2 = class
    [XmlTextAttribute]
    Value: Boolean;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  base64Binary = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  hexBinary = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  float = class
    [XmlTextAttribute]
    Value: Single;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  [XmlTypeAttribute('double')]
  double2 = class
    [XmlTextAttribute]
    Value: Double;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  anyURI = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  QName = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  [XmlTypeAttribute('string')]
  string_ = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  normalizedString = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  token = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  language = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  Name = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  NMTOKEN = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  NCName = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  NMTOKENS = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  ID = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  IDREF = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  ENTITY = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  IDREFS = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  ENTITIES = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  decimal = class
    [XmlTextAttribute]
    Value: Extended;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  [XmlTypeAttribute('integer')]
  integer2 = class
    [XmlTextAttribute]
    Value: integer;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  nonPositiveInteger = class
    [XmlTextAttribute]
    Value: Int64;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  negativeInteger = class
    [XmlTextAttribute]
    Value: Int64;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  long = class
    [XmlTextAttribute]
    Value: Int64;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  int = class
    [XmlTextAttribute]
    Value: integer;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  short = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  [XmlTypeAttribute('byte')]
  byte2 = class
    [XmlTextAttribute]
    Value: ShortInt;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  nonNegativeInteger = class
    [XmlTextAttribute]
    Value: Int64;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  unsignedLong = class
    [XmlTextAttribute]
    Value: Int64;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  unsignedInt = class
    [XmlTextAttribute]
    Value: Cardinal;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  unsignedShort = class
    [XmlTextAttribute]
    Value: Word;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  unsignedByte = class
    [XmlTextAttribute]
    Value: Byte;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  positiveInteger = class
    [XmlTextAttribute]
    Value: Int64;
    [XmlAttributeAttribute('id')]
    id: string;
    [XmlAttributeAttribute('href')]
    href: string;
  end;

  [XmlTypeAttribute('base64Binary')]
  base64Binary2 = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('contentType','http://www.w3.org/2005/05/xmlmime')]
    contentType: string;
  end;

  [XmlTypeAttribute('hexBinary')]
  hexBinary2 = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('contentType','http://www.w3.org/2005/05/xmlmime')]
    contentType: string;
  end;

  // ************************************************************************ //
  // Namespace : urn:docs
  // binding   : DocsSoap
  // service   : Docs
  // port      : DocsSoap
  // URL       : http://example.com/docs
  // ************************************************************************ //
  DocsSoap = interface(IInvokable)
  ['{699F6605-3AE0-5D64-86F3-A5AD87E0F171}']
    function Store([XmlFormAttribute(sfQualified)] Store: StoreField): StoreResponseField; stdcall;
  end;

function GetDocsSoap(Addr: string; VTSERVICE: TvtService): DocsSoap;


implementation

uses SysUtils;

function GetDocsSoap(Addr: string; VTSERVICE: TvtService): DocsSoap;
const
  defURL  = 'http://example.com/docs';
  defSvc  = 'Docs';
  defPrt  = 'DocsSoap';
  defNS   = 'urn:docs';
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
  Service.RegisterInterface( TypeInfo(DocsSoap), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:docs/%OperationName%');

  Result := (Service as DocsSoap);
end;

{ StoreField }
destructor StoreField.Destroy;
begin
  FreeAndNil(Title);
  FreeAndNil(Pages);
  FreeAndNil(Content);
  inherited;
end;

{ StoreResponseField }
destructor StoreResponseField.Destroy;
begin
  FreeAndNil(Id);
  inherited;
end;


end.
