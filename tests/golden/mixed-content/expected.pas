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
  Note = class;
  Remark = class;
  Quantity = class;
  Label_ = class;
  Caption = class;
  Code = class;
  ArrayOfNote = array of Note;
  AnnotateField = class;
  AnnotateResponseField = class;
  DescribeField = class;

  Note = class
    b: string;
    [XmlElementAttribute('i')]
    i: array of string;
    [XmlAttributeAttribute('lang')]
    lang: string;
    [XmlTextAttribute]
    Value: string;
    destructor Destroy; override;
  end;

  Remark = class(Note)
    u: string;
  end;

  Quantity = class
    Value: Extended;
    [XmlElementAttribute('Unit')]
    Unit_: string;
    [XmlTextAttribute]
    Value2: string;
  end;

  [XmlTypeAttribute('Label')]
  Label_ = class
    [XmlAttributeAttribute('lang')]
    lang: string;
    [XmlTextAttribute]
    Value: string;
  end;

  Caption = class(Label_)
    Value: string;
  end;

  Code = class
    [XmlTextAttribute]
    Value: string;
    [XmlAttributeAttribute('system')]
    system: string;
  end;

  AnnotateField = class
    note: Note;
    [XmlTextAttribute]
    Value: string;
    destructor Destroy; override;
  end;

  AnnotateResponseField = class
    [XmlElementAttribute('remark')]
    remark: array of Remark;
    [XmlTextAttribute]
    Value: string;
    destructor Destroy; override;
  end;

  DescribeField = class
    quantity: Quantity;
    [XmlElementAttribute('label')]
    label_: Label_;
    caption: Caption;
    code: Code;
    [XmlElementAttribute('notes')]
    notes: ArrayOfNote;
    destructor Destroy; override;
  end;

  // ************************************************************************ //
  // Namespace : urn:notes
  // binding   : NotesSoap
  // service   : Notes
  // port      : NotesSoap
  // URL       : http://example.com/notes
  // ************************************************************************ //
  NotesSoap = interface(IInvokable)
  ['{6A95A2B0-2E67-5198-96B6-EBAF1F49654C}']
    function Annotate(Annotate: AnnotateField): AnnotateResponseField; stdcall;
    function Describe(Describe: DescribeField): string; stdcall;
  end;

function GetNotesSoap(Addr: string; VTSERVICE: TvtService): NotesSoap;


implementation

uses SysUtils;

function GetNotesSoap(Addr: string; VTSERVICE: TvtService): NotesSoap;
const
  defURL  = 'http://example.com/notes';
  defSvc  = 'Notes';
  defPrt  = 'NotesSoap';
  defNS   = 'urn:notes';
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
  Service.RegisterInterface( TypeInfo(NotesSoap), defNS);
  Service.RegisterSoapAction('%OperationName%','urn:notes/%OperationName%');

  Result := (Service as NotesSoap);
end;

{ Note }
destructor Note.Destroy;
begin
  SetLength(i,0);
  inherited;
end;

{ AnnotateField }
destructor AnnotateField.Destroy;
begin
  FreeAndNil(note);
  inherited;
end;

{ AnnotateResponseField }
destructor AnnotateResponseField.Destroy;
var
  I: Integer;
begin
  for I:= 0 to High(remark) do remark[I].Free; 
  SetLength(remark,0);
  inherited;
end;

{ DescribeField }
destructor DescribeField.Destroy;
var
  I: Integer;
begin
  FreeAndNil(quantity);
  FreeAndNil(label_);
  FreeAndNil(caption);
  FreeAndNil(code);
  for I:= 0 to High(notes) do notes[I].Free; 
  SetLength(notes,0);
  inherited;
end;


end.
