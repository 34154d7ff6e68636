# A macro of six actions with 20 ms delays and repeat 2 plays all twelve.
record:
	<record code="116" type="0" repeat="2" name="F5" group="Hi">
		<item code="16" state="0" delay="20" name="Shift" />
		<item code="72" state="0" delay="20" name="H" />
		<item code="72" state="1" delay="20" name="H" />
		<item code="16" state="1" delay="20" name="Shift" />
		<item code="73" state="0" delay="20" name="I" />
		<item code="73" state="1" delay="20" name="I" />
	</record>
type:
	tap f5
expect:
	leftshift down
	+20..35 h down
	+20..35 h up
	+20..35 leftshift up
	+20..35 i down
	+20..35 i up
	+20..35 leftshift down
	+20..35 h down
	+20..35 h up
	+20..35 leftshift up
	+20..35 i down
	+20..35 i up
