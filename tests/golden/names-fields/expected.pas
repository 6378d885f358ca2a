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
  Book = class;
  Shelf = class;
  Corner = class;

  Book = class
    Title: string;
    Free: Boolean;
  end;

  Shelf = class
    [XmlElementAttribute('I')]
    I: array of Book;
    [XmlElementAttribute('i2')]
    i2: array of Book;
    [XmlElementAttribute('Destroy')]
    Destroy2: string;
    [XmlElementAttribute('AfterConstruction')]
    AfterConstruction2: Book;
    Integer: integer;
    High: integer;
    [XmlElementAttribute('SetLength')]
    SetLength: array of string;
    FreeAndNil: Book;
    [XmlAttributeAttribute('True')]
    True: Boolean;
    [XmlAttributeAttribute('Open')]
    Open: Boolean;
    procedure AfterConstruction; override;
    destructor Destroy; override;
  end;

  Corner = class(Shelf)
    [XmlElementAttribute('Books')]
    Books: array of Book;
    [XmlElementAttribute('System')]
    System2: string;
    [XmlElementAttribute('Self')]
    Self2: string;
    destructor Destroy; override;
  end;




implementation

uses SysUtils;

{ Shelf }
destructor Shelf.Destroy;
var
  I3: System.Integer;
begin
  for I3:= 0 to System.High(I) do SysUtils.FreeAndNil(I[I3]); 
  System.SetLength(I,0);
  for I3:= 0 to System.High(i2) do SysUtils.FreeAndNil(i2[I3]); 
  System.SetLength(i2,0);
  SysUtils.FreeAndNil(AfterConstruction2);
  System.SetLength(SetLength,0);
  SysUtils.FreeAndNil(FreeAndNil);
  inherited;
end;

procedure Shelf.AfterConstruction;
begin
  inherited;
  Open:= System.true;
end;

{ Corner }
destructor Corner.Destroy;
var
  I: System.Integer;
begin
  for I:= 0 to System.High(Books) do SysUtils.FreeAndNil(Books[I]); 
  System.SetLength(Books,0);
  inherited;
end;


end.
