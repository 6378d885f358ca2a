// ************************************************************************ //
// Generated with ZovideDize WSDL Importer
// https://tessel-importer.org
// WSDL Address     :payments.xsd
// Date Time        :1970-01-01 00:00:00
// Importer Version :1.01.118
// ************************************************************************ //
unit payments;

interface
uses
  vtSOAPClient, vtNullable, vtAttribute;

type
  Payment = class;
  Card = class;
  CardTokenField = class;
  Refund = class;
  Batch = class;

  Payment = class
    Amount: Extended;
    Card: Card;
    Iban: string;
    Reference: string;
    [XmlElementAttribute('Amount')]
    Amount2: string;
    destructor Destroy; override;
  end;

  Card = class
    Number: string;
    Token: CardTokenField;
    destructor Destroy; override;
  end;

  CardTokenField = class
    Value: string;
  end;

  Refund = class(Payment)
    Created: TDateTime;
  end;

  Batch = class
    [XmlElementAttribute('Payment')]
    Payment: array of Payment;
    [XmlElementAttribute('Refund')]
    Refund: array of Refund;
    destructor Destroy; override;
  end;




implementation

uses SysUtils;

{ Payment }
destructor Payment.Destroy;
begin
  FreeAndNil(Card);
  inherited;
end;

{ Card }
destructor Card.Destroy;
begin
  FreeAndNil(Token);
  inherited;
end;

{ Batch }
destructor Batch.Destroy;
var
  I: Integer;
begin
  for I:= 0 to High(Payment) do Payment[I].Free; 
  SetLength(Payment,0);
  for I:= 0 to High(Refund) do Refund[I].Free; 
  SetLength(Refund,0);
  inherited;
end;


end.
