// ************************************************************************ //
// Generated with ZovideDize WSDL Importer
// https://tessel-importer.org
// WSDL Address     :invoice.xsd
// Date Time        :1970-01-01 00:00:00
// Importer Version :1.01.118
// ************************************************************************ //
unit invoice;

interface
uses
  vtSOAPClient, vtNullable, vtAttribute;

type
  Response = class;
  Response2 = class;
  InvoiceResponse = class;
  FullResponse = class;
  ShortResponse = class;
  IdentifierType = class;
  IdentifierType2 = class;
  IDType = class;
  AmountType = class;

  Response = class
    Local: string;
  end;

  [XmlTypeAttribute('Response')]
  Response2 = class
    [XmlElementAttribute('TraceId',False,sfQualified,'urn:common')]
    TraceId: string;
    [XmlElementAttribute('ResponseTime',False,sfQualified,'urn:common')]
    ResponseTime: integer;
  end;

  InvoiceResponse = class(Response2)
    [XmlElementAttribute('ID',False,sfQualified,'urn:cbc')]
    ID: IDType;
    Amount: AmountType;
    destructor Destroy; override;
  end;

  FullResponse = class
    Detail: string;
  end;

  ShortResponse = class(FullResponse)
  end;

  IdentifierType = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('schemeID')]
    schemeID: string;
  end;

  [XmlTypeAttribute('IdentifierType')]
  IdentifierType2 = class(IdentifierType)
  end;

  IDType = class(IdentifierType2)
  end;

  AmountType = class(IdentifierType2)
    [XmlAttributeAttribute('currencyID')]
    currencyID: string;
  end;




implementation

uses SysUtils;

{ InvoiceResponse }
destructor InvoiceResponse.Destroy;
begin
  FreeAndNil(ID);
  FreeAndNil(Amount);
  inherited;
end;


end.
