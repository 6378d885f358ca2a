// ************************************************************************ //
// Generated with ZovideDize WSDL Importer
// https://tessel-importer.org
// WSDL Address     :shop.xsd
// Date Time        :1970-01-01 00:00:00
// Importer Version :1.01.118
// ************************************************************************ //
unit shop;

interface
uses
  vtSOAPClient, vtNullable, vtAttribute;

type
  Both = class;
  Address = class;
  Contact = class;
  Address2 = class;
  Contact2 = class;
  Order = class;
  Invoice = class;
  Reminder = class;

  Both = class
    billing: Address2;
    orders: Address;
    billingContact: Contact2;
    destructor Destroy; override;
  end;

  Address = class
    [XmlElementAttribute('street',False,sfQualified,'urn:orders')]
    street: string;
    [XmlElementAttribute('city',False,sfQualified,'urn:orders')]
    city: string;
  end;

  Contact = class
    [XmlElementAttribute('name',False,sfQualified,'urn:orders')]
    name: string;
    [XmlElementAttribute('address')]
    address: array of Address;
    destructor Destroy; override;
  end;

  [XmlTypeAttribute('Address')]
  Address2 = class
    [XmlElementAttribute('street',False,sfQualified,'urn:billing')]
    street: string;
    [XmlElementAttribute('city',False,sfQualified,'urn:billing')]
    city: string;
  end;

  [XmlTypeAttribute('Contact')]
  Contact2 = class
    [XmlElementAttribute('name',False,sfQualified,'urn:billing')]
    name: string;
    [XmlElementAttribute('address')]
    address: array of Address2;
    destructor Destroy; override;
  end;

  Order = class
    [XmlElementAttribute('shipTo',False,sfQualified,'urn:orders')]
    shipTo: Address;
    [XmlElementAttribute('contact',False,sfQualified,'urn:orders')]
    contact: Contact;
    destructor Destroy; override;
  end;

  Invoice = class
    [XmlElementAttribute('billTo',False,sfQualified,'urn:billing')]
    billTo: Address2;
    [XmlElementAttribute('contact',False,sfQualified,'urn:billing')]
    contact: Contact2;
    destructor Destroy; override;
  end;

  Reminder = class(Contact2)
    [XmlElementAttribute('days',False,sfQualified,'urn:billing')]
    days: integer;
  end;




implementation

uses SysUtils;

{ Both }
destructor Both.Destroy;
begin
  FreeAndNil(billing);
  FreeAndNil(orders);
  FreeAndNil(billingContact);
  inherited;
end;

{ Contact }
destructor Contact.Destroy;
var
  I: Integer;
begin
  for I:= 0 to High(address) do address[I].Free; 
  SetLength(address,0);
  inherited;
end;

{ Contact2 }
destructor Contact2.Destroy;
var
  I: Integer;
begin
  for I:= 0 to High(address) do address[I].Free; 
  SetLength(address,0);
  inherited;
end;

{ Order }
destructor Order.Destroy;
begin
  FreeAndNil(shipTo);
  FreeAndNil(contact);
  inherited;
end;

{ Invoice }
destructor Invoice.Destroy;
begin
  FreeAndNil(billTo);
  FreeAndNil(contact);
  inherited;
end;


end.
