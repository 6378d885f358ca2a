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
  Rec = class;
  ListOfX = class;
  Item = class;
  Abs = class;
  Sea = class;
  Hel = class;
  Ext = class;

  Rec = class
    [XmlElementAttribute('record')]
    record_: array of string;
    [XmlElementAttribute('type')]
    type_: array of string;
    [XmlElementAttribute('a.b')]
    ab: array of string;
    [XmlElementAttribute('a-c')]
    a_c: string;
    [XmlElementAttribute('Microsoft.Outlook.App')]
    MicrosoftOutlookApp: string;
    list: ListOfX;
    [XmlElementAttribute('code')]
    code_: integer;
    ext: Ext;
    [XmlAttributeAttribute('lang','http://www.w3.org/XML/1998/namespace')]
    lang: string;
    [XmlAttributeAttribute('lang','urn:other')]
    lang2: string;
    [XmlAttributeAttribute('plain')]
    plain: string;
    [XmlAttributeAttribute('for')]
    for_: string;
    destructor Destroy; override;
  end;

  ListOfX = class
    [XmlElementAttribute('x.y')]
    xy: array of Item;
    destructor Destroy; override;
  end;

  Item = class
    v: integer;
  end;

  Abs = class
    [XmlElementAttribute('abstract')]
    abstract: string;
    b: string;
  end;

  Sea = class
    [XmlElementAttribute('Sealed')]
    Sealed: string;
  end;

  Hel = class
    [XmlAttributeAttribute('HELPER')]
    HELPER: string;
  end;

  Ext = class
    [XmlAttributeAttribute('unit','urn:other')]
    unit_: string;
    [XmlAttributeAttribute('scale')]
    scale: integer;
  end;




implementation

uses SysUtils;

{ Rec }
destructor Rec.Destroy;
var
  I: Integer;
begin
  SetLength(record_,0);
  SetLength(type_,0);
  SetLength(ab,0);
  FreeAndNil(list);
  FreeAndNil(ext);
  inherited;
end;

{ ListOfX }
destructor ListOfX.Destroy;
var
  I: Integer;
begin
  for I:= 0 to High(xy) do xy[I].Free; 
  SetLength(xy,0);
  inherited;
end;


end.
