// ************************************************************************ //
// Generated with ZovideDize WSDL Importer
// https://tessel-importer.org
// WSDL Address     :types.xsd
// Date Time        :1970-01-01 00:00:00
// Importer Version :1.01.118
// ************************************************************************ //
unit types;

interface
uses
  vtSOAPClient, vtNullable, vtAttribute;

type
  array_ = array of string;
  Narrowed = class;
  Widened = class;
  Ping = class;
  Pong = class;

  Narrowed = class
  end;

  Widened = class
    [XmlElementAttribute('Label')]
    Label_: string;
    [XmlElementAttribute('Items')]
    Items: array_;
    destructor Destroy; override;
  end;

  Ping = class
    PingId: integer;
  end;

  Pong = class(Ping)
    PongId: integer;
    Owner: Widened;
    destructor Destroy; override;
  end;




implementation

uses SysUtils;

{ Widened }
destructor Widened.Destroy;
begin
  SetLength(Items,0);
  inherited;
end;

{ Pong }
destructor Pong.Destroy;
begin
  FreeAndNil(Owner);
  inherited;
end;


end.
