// ************************************************************************ //
// Generated with ZovideDize WSDL Importer
// https://tessel-importer.org
// WSDL Address     :shapes.xsd
// Date Time        :1970-01-01 00:00:00
// Importer Version :1.01.118
// ************************************************************************ //
unit shapes;

interface
uses
  vtSOAPClient, vtNullable, vtAttribute;

type
  Shape = class;
  Rectangle = class;
  Square = class;

  Shape = class
    Id: integer;
    Name: string;
    Owner: Shape;
    destructor Destroy; override;
  end;

  Rectangle = class(Shape)
    Width: Double;
    Height: Double;
    Id: Int64;
  end;

  Square = class(Rectangle)
    Side: Double;
    [XmlElementAttribute('Label')]
    Label_: string;
  end;




implementation

uses SysUtils;

{ Shape }
destructor Shape.Destroy;
begin
  FreeAndNil(Owner);
  inherited;
end;


end.
